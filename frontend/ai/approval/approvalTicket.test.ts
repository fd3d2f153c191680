import { describe, expect, it } from "vitest";
import { grantsWrite, liveTicket } from "./approvalTicket";

const NOW = 1_800_000_000_000;

function ticket(payload: unknown, signature = "sig"): string {
  const json = Buffer.from(JSON.stringify(payload), "utf8").toString("base64url");
  return `${json}.${signature}`;
}

describe("liveTicket", () => {
  it.each<[string, string | null, object | null]>([
    [
      "a full ticket",
      ticket({
        exp: NOW + 60_000,
        client_name: "Claude",
        redirect_host: "claude.ai",
        scope: "tavelo:read",
      }),
      { exp: NOW + 60_000, clientName: "Claude", redirectHost: "claude.ai", scope: "tavelo:read" },
    ],
    [
      "a ticket with only exp",
      ticket({ exp: NOW + 1 }),
      { exp: NOW + 1, clientName: null, redirectHost: null, scope: null },
    ],
    [
      "a name outside ASCII",
      ticket({ exp: NOW + 1, client_name: "Asisten Kopi ☕ é" }),
      { exp: NOW + 1, clientName: "Asisten Kopi ☕ é", redirectHost: null, scope: null },
    ],
    [
      "a payload without a signature",
      ticket({ exp: NOW + 1 }).split(".")[0] ?? "",
      { exp: NOW + 1, clientName: null, redirectHost: null, scope: null },
    ],
    ["no ticket", null, null],
    ["a payload without exp", ticket({ client_name: "Claude" }), null],
    ["client_name as a number", ticket({ exp: NOW + 1, client_name: 7 }), null],
    ["redirect_host as a list", ticket({ exp: NOW + 1, redirect_host: ["a.example"] }), null],
    ["scope as a list", ticket({ exp: NOW + 1, scope: ["tavelo:write"] }), null],
    ["exp as text", ticket({ exp: String(NOW + 1) }), null],
    ["exp 0", ticket({ exp: 0 }), null],
    ["an expired ticket", ticket({ exp: NOW - 1 }), null],
    ["a list payload", ticket([NOW + 1]), null],
    ["no Base64", "@@@.sig", null],
  ])("%s", (_name, value, expected) => {
    expect(liveTicket(value, NOW)).toEqual(expected);
  });

  it.each<[string | undefined, boolean]>([
    ["tavelo:read tavelo:write", true],
    ["tavelo:read", false],
    [undefined, false],
  ])("scope %s grants writing: %s", (scope, expected) => {
    const payload = liveTicket(ticket({ exp: NOW + 1, scope }), NOW);
    expect(payload && grantsWrite(payload)).toBe(expected);
  });
});
