import { afterEach, describe, expect, it, vi } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { browserActiveStore, setBrowserActiveStore } from "../organization/browserActiveStore";
import { clearNativeSession, refreshNativeSession, storeSessionToken } from "./nativeSession";
import { setOfflineAccountLayer, type OfflineAccountLayer } from "./offlineAccount";
import { endServerSession } from "./serverSession";
import { checkToken } from "./tokenCheck";
import {
  nativeSessionToken,
  requireNativeToken,
  SAVED_ACCOUNTS_KEY,
  SESSION_TOKEN_KEY,
  setNativeSessionToken,
} from "./tokenStore";

afterEach(() => {
  leaveDesktopHost();
  setOfflineAccountLayer(null);
});

const ana = { id: "u1", email: "ana@toko.id", name: "Ana" };

function offlineLayer(localMode: boolean) {
  const layer = {
    openAccount: vi.fn(),
    closeAccount: vi.fn(),
    isLocalMode: () => localMode,
    markConnectionLost: vi.fn(),
  } satisfies OfflineAccountLayer;
  setOfflineAccountLayer(layer);
  return layer;
}

function signedInHost(token: string, saved: boolean): void {
  enterDesktopHost();
  window.localStorage.setItem(SESSION_TOKEN_KEY, token);
  if (saved) window.localStorage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify([{ ...ana, token }]));
}

describe("the token store", () => {
  it("keeps a token only inside the host", () => {
    setNativeSessionToken("t1");
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();
    window.localStorage.setItem(SESSION_TOKEN_KEY, "left-over");
    storeSessionToken({ token: "t2" });
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();

    enterDesktopHost();
    storeSessionToken({ session: { token: "t3" } });
    expect(nativeSessionToken()).toBe("t3");
    storeSessionToken({ token: "t4" });
    expect(nativeSessionToken()).toBe("t4");
  });

  it.each([
    ["in a browser", false, "Browser sessions use secure cookies."],
    ["inside the host without a token", true, "Sesi berakhir. Masuk kembali."],
  ])("requireNativeToken fails %s", (_name, native, message) => {
    if (native) enterDesktopHost();
    expect(() => requireNativeToken()).toThrow(message);
  });

  it("clearing the session keeps the saved account, forgets the store and closes the account", () => {
    const layer = offlineLayer(false);
    signedInHost("t1", true);
    setBrowserActiveStore("org-1");
    clearNativeSession();
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();
    expect(window.localStorage.getItem(SAVED_ACCOUNTS_KEY)).toContain('"token":"t1"');
    expect(browserActiveStore().id).toBe("");
    expect(layer.closeAccount).toHaveBeenCalledOnce();
  });
});

describe("checkToken and endServerSession", () => {
  it.each<[string, string, number | "network", boolean]>([
    ["an accepted token", "t1", 200, true],
    ["a refused token", "t1", 401, false],
    ["a service failure", "t1", 503, false],
    ["no connection", "t1", "network", false],
    ["a blank token, without asking", "  ", 200, false],
  ])("checkToken: %s", async (_name, token, status, accepted) => {
    enterDesktopHost();
    const { requests } = recordFetch(() => {
      if (status === "network") throw new TypeError("Failed to fetch");
      return new Response(null, { status });
    });
    expect(await checkToken(token)).toBe(accepted);
    if (token.trim()) {
      expect(requests[0]).toMatchObject({
        url: "http://127.0.0.1:8780/users/me",
        headers: { authorization: "Bearer t1" },
      });
    } else {
      expect(requests).toEqual([]);
    }
  });

  it.each([
    [204, null],
    [401, null],
    [500, "Sesi belum dapat diakhiri di server."],
  ])("endServerSession with status %i", async (status, message) => {
    signedInHost("t1", false);
    const { requests } = recordFetch(() => new Response(null, { status }));
    const ended = endServerSession();
    if (message) await expect(ended).rejects.toThrow(message);
    else await ended;
    expect(requests).toMatchObject([
      {
        method: "DELETE",
        url: "http://127.0.0.1:8780/users/session",
        headers: { authorization: "Bearer t1" },
      },
    ]);
  });
});

describe("refreshNativeSession", () => {
  it("in local mode answers with the saved account without asking the service", async () => {
    const layer = offlineLayer(true);
    signedInHost("t1", true);
    const { requests } = recordFetch();
    expect(await refreshNativeSession()).toEqual(ana);
    expect(requests).toEqual([]);
    expect(layer.openAccount).toHaveBeenCalledWith("u1");
  });

  it.each<[string, boolean, number | "network", "saved" | string]>([
    ["unreachable service with a saved account", true, "network", "saved"],
    ["service error with a saved account", true, 502, "saved"],
    ["unreachable service without a saved account", false, "network", "Failed to fetch"],
    ["service error without a saved account", false, 502, "Native session is not available"],
  ])("%s", async (_name, saved, status, outcome) => {
    const layer = offlineLayer(false);
    signedInHost("t1", saved);
    recordFetch(() => {
      if (status === "network") throw new TypeError("Failed to fetch");
      return new Response(null, { status });
    });
    if (outcome === "saved") {
      expect(await refreshNativeSession()).toEqual(ana);
      expect(layer.markConnectionLost).toHaveBeenCalledOnce();
    } else {
      await expect(refreshNativeSession()).rejects.toThrow(outcome);
    }
    expect(nativeSessionToken()).toBe("t1");
  });

  it("a refused token ends the session but keeps the saved account", async () => {
    offlineLayer(false);
    signedInHost("t1", true);
    recordFetch(() => new Response(null, { status: 401 }));
    await expect(refreshNativeSession()).rejects.toThrow("Native session is not available");
    expect(nativeSessionToken()).toBeNull();
    expect(window.localStorage.getItem(SAVED_ACCOUNTS_KEY)).toContain('"id":"u1"');
  });

  it("returns the service's user and opens it in the offline layer", async () => {
    const layer = offlineLayer(false);
    signedInHost("t1", false);
    recordFetch(() => Response.json({ ...ana, role: "user" }));
    expect(await refreshNativeSession()).toEqual({ ...ana, role: "user" });
    expect(layer.openAccount).toHaveBeenCalledWith("u1");
  });

  it("fails when another account became active while the service answered", async () => {
    offlineLayer(false);
    signedInHost("t1", false);
    recordFetch(() => {
      window.localStorage.setItem(SESSION_TOKEN_KEY, "t2");
      return Response.json(ana);
    });
    await expect(refreshNativeSession()).rejects.toThrow(
      "Native account changed during session refresh",
    );
  });
});
