import { afterEach, describe, expect, it, vi } from "vitest";
import { buildCallbackLink, parseCallbackLink } from "./callbackLink";

afterEach(() => vi.unstubAllGlobals());

const parts = { token: "tok en", state: "1f0c6a52-9a1e-4c2b-8d3e-2a4b6c8d0e1f" };

describe("the callback link", () => {
  it("is built in query order token then state, and as an intent link on Android", () => {
    const link = buildCallbackLink(parts.token, parts.state);
    expect(link).toBe(`tavelo://oauth/callback?token=tok+en&state=${parts.state}`);
    expect(parseCallbackLink(link)).toEqual(parts);

    vi.stubGlobal("navigator", { userAgent: "Mozilla/5.0 (Linux; Android 14)" });
    const intent = buildCallbackLink(parts.token, parts.state);
    expect(intent).toBe(
      `intent://oauth/callback?token=tok+en&state=${parts.state}#Intent;scheme=tavelo;package=studio.orvel.tavelo;end`,
    );
    expect(parseCallbackLink(intent)).toEqual(parts);
  });

  it.each<[string, string, { token: string; state: string } | null]>([
    ["three slashes", "tavelo:///oauth/callback?token=a&state=b", { token: "a", state: "b" }],
    ["doubled slashes", "tavelo://oauth//callback?token=a&state=b", { token: "a", state: "b" }],
    ["no scheme", "oauth/callback?token=a&state=b", { token: "a", state: "b" }],
    [
      "surrounding space, trimmed values",
      "  tavelo://oauth/callback?token=%20a%20&state=b ",
      { token: "a", state: "b" },
    ],
    [
      "intent without a scheme entry",
      "intent://oauth/callback?token=a&state=b#Intent;end",
      { token: "a", state: "b" },
    ],
    [
      "intent naming another scheme",
      "intent://oauth/callback?token=a&state=b#Intent;scheme=http;end",
      null,
    ],
    ["another scheme", "https://oauth/callback?token=a&state=b", null],
    ["another path", "tavelo://oauth/other?token=a&state=b", null],
    ["an empty state", "tavelo://oauth/callback?token=a&state=", null],
    ["no token", "tavelo://oauth/callback?state=b", null],
    ["not a URL", "hello", null],
  ])("%s", (_name, text, expected) => {
    expect(parseCallbackLink(text)).toEqual(expected);
  });
});
