import { beforeEach, describe, expect, it } from "vitest";
import type { McpConnection } from "./connectionTypes";
import { installFinished, readPending, savePending, type PendingInstall } from "./pendingInstall";

const KEY = "tavelo.aiConnect.pending.store-1";
const NOW = Date.parse("2026-12-16T01:00:00.000Z");

describe("readPending", () => {
  beforeEach(() => window.sessionStorage.clear());

  it.each<[string, string, PendingInstall | null]>([
    [
      "a fresh record",
      JSON.stringify({ app: "Cursor", at: NOW - 1000 }),
      { app: "Cursor", at: NOW - 1000 },
    ],
    [
      "one just under ten minutes old",
      JSON.stringify({ app: "Claude", at: NOW - 599_999 }),
      { app: "Claude", at: NOW - 599_999 },
    ],
    ["one ten minutes old", JSON.stringify({ app: "Claude", at: NOW - 600_000 }), null],
    ["a time in the future", JSON.stringify({ app: "Cursor", at: NOW + 1 }), null],
    ["an unknown application", JSON.stringify({ app: "Gemini", at: NOW }), null],
    ["a time as text", JSON.stringify({ app: "Cursor", at: String(NOW) }), null],
    ["no JSON", "{", null],
  ])("%s", (_name, stored, expected) => {
    window.sessionStorage.setItem(KEY, stored);
    expect(readPending("store-1", NOW)).toEqual(expected);
    expect(window.sessionStorage.getItem(KEY)).toBe(expected ? stored : null);
  });

  it("keeps each store's record apart", () => {
    savePending("store-1", { app: "Cursor", at: NOW });
    expect(readPending("store-2", NOW)).toBeNull();
    expect(readPending("store-1", NOW)).toEqual({ app: "Cursor", at: NOW });
  });
});

function connection(name: string, createdAt: number, revoked = false): McpConnection {
  return {
    id: "c1",
    name,
    organization_name: "Warung",
    created_at: new Date(createdAt).toISOString(),
    last_used_at: "",
    revoked_at: revoked ? new Date(NOW).toISOString() : "",
    scope: "tavelo:read",
  };
}

describe("installFinished", () => {
  const launch: PendingInstall = { app: "Cursor", at: NOW };
  it.each<[string, McpConnection[], boolean]>([
    ["created 4 s before the launch", [connection("Cursor", NOW - 4000)], true],
    ["created 6 s before the launch", [connection("Cursor", NOW - 6000)], false],
    ["created after the launch", [connection("Cursor", NOW + 60_000)], true],
    ["revoked", [connection("Cursor", NOW + 1000, true)], false],
    ["of another application", [connection("Claude", NOW + 1000)], false],
    ["none", [], false],
  ])("a connection %s", (_name, connections, expected) => {
    expect(installFinished(launch, connections)).toBe(expected);
  });
});
