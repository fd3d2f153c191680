import { afterEach, describe, expect, it } from "vitest";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { forgetAccount, listSavedAccounts, parseSavedAccounts, saveAccount } from "./savedAccounts";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "./tokenStore";

afterEach(leaveDesktopHost);

const ana = { id: "u1", email: "ana@toko.id", name: "Ana", token: "t1" };
const budi = { id: "u2", email: "budi@toko.id", name: "Budi", token: "t2" };

describe("parseSavedAccounts", () => {
  it.each<[string, string | null, unknown[]]>([
    ["nothing stored", null, []],
    ["text that is not JSON", "{nope", []],
    ["JSON that is not a list", JSON.stringify(ana), []],
    ["valid entries in order", JSON.stringify([ana, budi]), [ana, budi]],
    [
      "entries without a string id, a string email or a non-empty token are skipped",
      JSON.stringify([
        { ...ana, id: 1 },
        { ...ana, email: null },
        { ...ana, token: "" },
        { id: "u3", email: "c@toko.id" },
        "u4",
        null,
        budi,
      ]),
      [budi],
    ],
    [
      "a second entry with the same id is ignored",
      JSON.stringify([ana, { ...ana, token: "x" }]),
      [ana],
    ],
  ])("%s", (_name, text, expected) => {
    expect(parseSavedAccounts(text)).toEqual(expected);
  });
});

describe("saving accounts", () => {
  it("inside the host puts the account first, replaces its older entry and activates its token", () => {
    enterDesktopHost();
    window.localStorage.setItem(
      SAVED_ACCOUNTS_KEY,
      JSON.stringify([budi, { ...ana, token: "old" }]),
    );
    saveAccount({ id: "u1", email: "ana@toko.id", name: "Ana Baru" }, "t9");
    expect(listSavedAccounts()).toEqual([
      { id: "u1", email: "ana@toko.id", name: "Ana Baru", token: "t9" },
      budi,
    ]);
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBe("t9");
  });

  it.each([
    ["in a browser", false, "t1"],
    ["with an empty token", true, ""],
  ])("does nothing %s", (_name, native, token) => {
    if (native) enterDesktopHost();
    saveAccount({ id: "u1", email: "ana@toko.id" }, token);
    expect(window.localStorage.getItem(SAVED_ACCOUNTS_KEY)).toBeNull();
    expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBeNull();
  });

  it("forgetting removes every entry with that token and keeps the others", () => {
    window.localStorage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify([ana, budi]));
    forgetAccount("t1");
    expect(listSavedAccounts()).toEqual([budi]);
  });
});
