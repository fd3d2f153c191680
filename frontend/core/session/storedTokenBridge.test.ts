import { describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { clearNativeSession } from "./nativeSession";
import { bridgeStoredToken } from "./storedTokenBridge";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "./tokenStore";

function leftOverToken(): void {
  window.localStorage.setItem(SESSION_TOKEN_KEY, "old-token");
  window.localStorage.setItem(SAVED_ACCOUNTS_KEY, "[]");
}

describe("the stored-token bridge", () => {
  it.each([200, 401])(
    "after status %i removes the token and the saved accounts",
    async (status) => {
      leftOverToken();
      const { requests } = recordFetch(() => new Response(null, { status }));
      await bridgeStoredToken();
      expect(requests).toMatchObject([
        {
          method: "POST",
          url: `${window.location.origin}/auth/bridge`,
          body: { token: "old-token" },
        },
      ]);
      expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();
      expect(window.localStorage.getItem(SAVED_ACCOUNTS_KEY)).toBeNull();
    },
  );

  it("fails while the service cannot exchange the token, and keeps it for the next try", async () => {
    leftOverToken();
    recordFetch(() => new Response(null, { status: 500 }));
    await expect(bridgeStoredToken()).rejects.toThrow("Sesi belum dapat dipulihkan. Coba lagi.");
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBe("old-token");
  });

  it("runs once for callers that arrive together and not at all without a token", async () => {
    const { requests } = recordFetch(() => new Response(null, { status: 200 }));
    await bridgeStoredToken();
    expect(requests).toEqual([]);
    leftOverToken();
    await Promise.all([bridgeStoredToken(), bridgeStoredToken()]);
    expect(requests).toHaveLength(1);
  });

  it("ignores the answer of a run that a sign-out made stale", async () => {
    leftOverToken();
    recordFetch(() => {
      clearNativeSession();
      window.localStorage.setItem(SAVED_ACCOUNTS_KEY, "[]");
      return new Response(null, { status: 200 });
    });
    await bridgeStoredToken();
    expect(window.localStorage.getItem(SAVED_ACCOUNTS_KEY)).toBe("[]");
  });
});
