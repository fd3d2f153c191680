import { describe, expect, it } from "vitest";
import { connectionSummary } from "./connectionState";
import type { McpConnection } from "./connectionTypes";

const base: McpConnection = {
  id: "1",
  name: "Claude",
  organization_name: "Warung Bu Sri",
  created_at: "2026-12-16T01:00:00Z",
  last_used_at: "",
  revoked_at: "",
  scope: "tavelo:read",
};

describe("connectionSummary", () => {
  it.each<[string, Partial<McpConnection>, string]>([
    ["approved, never used", {}, "Warung Bu Sri · Diotorisasi · Baca"],
    ["used", { last_used_at: "2026-12-16T02:00:00Z" }, "Warung Bu Sri · Terverifikasi · Baca"],
    [
      "allowed to write",
      { scope: "tavelo:read tavelo:write" },
      "Warung Bu Sri · Diotorisasi · Baca & ubah",
    ],
    [
      "revoked after use",
      { last_used_at: "2026-12-16T02:00:00Z", revoked_at: "2026-12-16T03:00:00Z" },
      "Warung Bu Sri · Terputus · Baca",
    ],
  ])("%s", (_name, change, expected) => {
    expect(connectionSummary({ ...base, ...change })).toBe(expected);
  });
});
