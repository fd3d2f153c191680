import { describe, expect, it } from "vitest";
import { displayName, initialsOf, userInitials } from "./userIdentity";

describe("user identity", () => {
  it.each([
    [{ name: "siti rahayu putri", email: "s@x.id" }, "SR"],
    [{ name: "  Budi  ", email: "b@x.id" }, "B"],
    [{ name: "", email: "ayu@toko.id" }, "A"],
    [{ name: null, email: null }, "U"],
    [null, "U"],
  ])("initials of %o are %s", (user, initials) => {
    expect(userInitials(user)).toBe(initials);
  });

  it.each([
    [{ name: "Siti Rahayu", email: "s@x.id" }, "Siti Rahayu"],
    [{ name: " ", email: "kasir.satu@toko.id" }, "kasir.satu"],
    [{ name: null, email: "" }, "User"],
  ])("shows %o as %s", (user, name) => {
    expect(displayName(user)).toBe(name);
  });

  it("uses the caller's fallback and makes initials from any text", () => {
    expect(displayName({}, "Pengguna")).toBe("Pengguna");
    expect(initialsOf("Pengguna")).toBe("P");
    expect(initialsOf("warung mawar jaya")).toBe("WM");
  });
});
