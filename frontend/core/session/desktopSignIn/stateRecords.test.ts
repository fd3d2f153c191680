import { afterEach, describe, expect, it, vi } from "vitest";
import { enterDesktopHost, leaveDesktopHost } from "../../../test/hostMarkers";
import {
  clearPendingState,
  EXPECTED_STATE_KEY,
  expectedState,
  forgetExpectedState,
  pendingState,
  PENDING_STATE_KEY,
  readRecord,
  rememberExpectedState,
  savePendingState,
} from "./stateRecords";

afterEach(() => {
  leaveDesktopHost();
  delete (window as { __TAVELO__?: unknown }).__TAVELO__;
});

function fakeHost(invoke: (command: string, args?: object) => Promise<unknown>) {
  enterDesktopHost();
  const calls: Array<[string, object | undefined]> = [];
  (window as { __TAVELO__?: unknown }).__TAVELO__ = {
    invoke: (command: string, args?: object) => {
      calls.push([command, args]);
      return invoke(command, args);
    },
    listen: async () => () => undefined,
  };
  return calls;
}

describe("state records", () => {
  it.each<[string, string, string | null]>([
    ["a fresh record", JSON.stringify({ state: "s1", expiresAt: Date.now() + 1000 }), "s1"],
    ["an expired record", JSON.stringify({ state: "s1", expiresAt: Date.now() - 1 }), null],
    ["an empty state", JSON.stringify({ state: "", expiresAt: Date.now() + 1000 }), null],
    ["a text expiry", JSON.stringify({ state: "s1", expiresAt: "soon" }), null],
    ["not JSON", "s1", null],
  ])("%s", (_name, text, expected) => {
    window.localStorage.setItem(EXPECTED_STATE_KEY, text);
    expect(readRecord(window.localStorage, EXPECTED_STATE_KEY)).toBe(expected);
    expect(window.localStorage.getItem(EXPECTED_STATE_KEY)).toBe(expected ? text : null);
  });

  it("the window remembers its state in the page and in the host, and falls back to the host", async () => {
    const calls = fakeHost(async (command) =>
      command === "peek_oauth_state" ? "from-host" : null,
    );
    await rememberExpectedState("s1");
    expect(await expectedState()).toBe("s1");
    window.localStorage.removeItem(EXPECTED_STATE_KEY);
    expect(await expectedState()).toBe("from-host");
    await forgetExpectedState();
    expect(calls).toEqual([
      ["store_oauth_state", { state: "s1" }],
      ["peek_oauth_state", undefined],
      ["clear_oauth_state", undefined],
    ]);
  });

  it("a host that refuses or never answers does not stop the sign-in", async () => {
    vi.useFakeTimers();
    try {
      fakeHost(() => new Promise(() => undefined));
      const remembered = rememberExpectedState("s1");
      await vi.advanceTimersByTimeAsync(2500);
      await remembered;
      expect(await expectedState()).toBe("s1");
    } finally {
      vi.useRealTimers();
    }
    fakeHost(() => Promise.reject("refused"));
    window.localStorage.clear();
    expect(await expectedState()).toBeNull();
  });

  it("the browser keeps the pending state in both storages, session storage first", () => {
    savePendingState("p1");
    window.localStorage.setItem(
      PENDING_STATE_KEY,
      JSON.stringify({ state: "p2", expiresAt: Date.now() + 1000 }),
    );
    expect(pendingState()).toBe("p1");
    window.sessionStorage.clear();
    expect(pendingState()).toBe("p2");
    clearPendingState();
    expect(pendingState()).toBeNull();
  });
});
