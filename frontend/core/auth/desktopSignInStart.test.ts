import { describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { PENDING_STATE_KEY } from "../session/desktopSignIn/stateRecords";
import { checkedSignInUrl, desktopSignInAddress } from "./desktopSignInStart";

const UUID = "1f0c6a52-9a1e-4c2b-8d3e-2a4b6c8d0e1f";

describe("the desktop sign-in page", () => {
  it.each<[string, string, string | null]>([
    [
      "Google's sign-in host gets the account chooser",
      "https://accounts.google.com/o/oauth2/v2/auth?client_id=x&prompt=consent",
      "https://accounts.google.com/o/oauth2/v2/auth?client_id=x&prompt=select_account",
    ],
    [
      "the auth service's own host",
      "https://127.0.0.1:8780/auth/x",
      "https://127.0.0.1:8780/auth/x",
    ],
    [
      "this page's own origin",
      `${window.location.origin}/auth/dev-sign-in?state=s`,
      `${window.location.origin}/auth/dev-sign-in?state=s`,
    ],
    ["plain http", "http://accounts.google.com/o/oauth2", null],
    ["the auth service's host over plain http", "http://127.0.0.1:8780/auth/x", null],
    ["another host", "https://accounts.google.com.evil.example/", null],
    ["not an address", "", null],
  ])("%s", (_name, address, expected) => {
    if (expected) expect(checkedSignInUrl(address).toString()).toBe(expected);
    else expect(() => checkedSignInUrl(address)).toThrow("Alamat login Google tidak valid.");
  });

  it.each([
    ["missing", null],
    ["19 characters", "a".repeat(19)],
    ["65 characters", "a".repeat(65)],
    ["not hexadecimal", "g".repeat(36)],
  ])("refuses a state that is %s and asks nothing", async (_name, state) => {
    const { requests } = recordFetch();
    await expect(desktopSignInAddress(state)).rejects.toThrow();
    expect(requests).toEqual([]);
  });

  it("starts Google sign-in once per state and tab, with the hand-off callback", async () => {
    const { requests } = recordFetch(() =>
      Response.json({ url: "https://accounts.google.com/o/oauth2/v2/auth?x=1", redirect: false }),
    );
    const address = await desktopSignInAddress(UUID);
    expect(address.searchParams.get("prompt")).toBe("select_account");
    expect(requests).toMatchObject([
      {
        method: "POST",
        url: `${window.location.origin}/auth/sign-in/social`,
        body: {
          provider: "google",
          callbackURL: `${window.location.origin}/auth/callback?nativeState=${UUID}`,
          disableRedirect: true,
        },
      },
    ]);
    expect(window.sessionStorage.getItem(PENDING_STATE_KEY)).toContain(UUID);
    await expect(desktopSignInAddress(UUID)).rejects.toThrow();
    expect(requests).toHaveLength(1);
  });
});
