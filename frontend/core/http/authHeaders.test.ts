import { afterEach, describe, expect, it } from "vitest";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { recordFetch } from "../../test/fetchRecorder";
import { clearBrowserActiveStore, setBrowserActiveStore } from "../organization/browserActiveStore";
import { SESSION_TOKEN_KEY } from "../session/tokenStore";
import { authHeaders } from "./authHeaders";

afterEach(() => {
  leaveDesktopHost();
  clearBrowserActiveStore();
});

describe("authHeaders", () => {
  it.each<{
    name: string;
    native: boolean;
    store: string | null;
    token: string | null;
    extra: Record<string, string>;
    expected: Record<string, string>;
  }>([
    {
      name: "browser strips a caller's Authorization and adds the store",
      native: false,
      store: "org-1",
      token: null,
      extra: { Authorization: "Bearer stolen", "Content-Type": "application/json" },
      expected: {
        accept: "application/json",
        "content-type": "application/json",
        "x-tavelo-organization": "org-1",
      },
    },
    {
      name: "browser without a known store sends no store header",
      native: false,
      store: null,
      token: null,
      extra: {},
      expected: { accept: "application/json" },
    },
    {
      name: "a caller's Accept is kept",
      native: false,
      store: null,
      token: null,
      extra: { accept: "text/event-stream" },
      expected: { accept: "text/event-stream" },
    },
    {
      name: "host sends the bearer token and no store header",
      native: true,
      store: "org-1",
      token: "tok-123",
      extra: {},
      expected: { accept: "application/json", authorization: "Bearer tok-123" },
    },
  ])("$name", async ({ native, store, token, extra, expected }) => {
    if (native) enterDesktopHost();
    if (token) window.localStorage.setItem(SESSION_TOKEN_KEY, token);
    setBrowserActiveStore(store);
    // A browser with a leftover token would bridge it first; these cases have none.
    const { requests } = recordFetch();
    expect(await authHeaders(extra)).toEqual(expected);
    expect(requests).toEqual([]);
  });

  it("inside the host without a token fails with the session-ended text", async () => {
    enterDesktopHost();
    await expect(authHeaders()).rejects.toThrow("Sesi berakhir. Masuk kembali.");
  });

  it("a store switch while the token bridge runs fails the headers", async () => {
    setBrowserActiveStore("org-1");
    window.localStorage.setItem(SESSION_TOKEN_KEY, "leftover");
    const { requests } = recordFetch(() => {
      setBrowserActiveStore("org-2");
      return new Response(null, { status: 204 });
    });
    await expect(authHeaders()).rejects.toThrow("Toko berubah. Muat ulang data toko.");
    expect(requests.map((r) => [r.method, new URL(r.url).pathname, r.body])).toEqual([
      ["POST", "/auth/bridge", { token: "leftover" }],
    ]);
  });

  it("a failed token bridge fails every request until it succeeds", async () => {
    window.localStorage.setItem(SESSION_TOKEN_KEY, "leftover");
    let status = 500;
    const { requests } = recordFetch(() => new Response(null, { status }));
    await expect(authHeaders()).rejects.toThrow("Sesi belum dapat dipulihkan. Coba lagi.");
    await expect(authHeaders()).rejects.toThrow("Sesi belum dapat dipulihkan. Coba lagi.");
    status = 200;
    expect(await authHeaders()).toEqual({ accept: "application/json" });
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();
    await authHeaders();
    expect(requests).toHaveLength(3);
  });
});
