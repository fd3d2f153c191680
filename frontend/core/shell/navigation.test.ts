import { describe, expect, it } from "vitest";
import {
  allowedNavItems,
  currentPageKey,
  documentTitle,
  homePath,
  splitBottomNav,
} from "./navigation";

const titles = (items: { title: string }[]) => items.map((item) => item.title);

describe("navigation items", () => {
  it("gives an admin all nine items and anybody else the six open ones", () => {
    expect(allowedNavItems(true)).toHaveLength(9);
    expect(titles(allowedNavItems(false))).toEqual([
      "Kasir",
      "Diskon",
      "Produk",
      "Pengeluaran",
      "Pengaturan",
      "Petunjuk",
    ]);
    expect([homePath(true), homePath(false)]).toEqual(["/ringkasan", "/kasir"]);
  });

  it("puts four items in slots and the rest behind Lainnya", () => {
    const admin = splitBottomNav(allowedNavItems(true));
    expect(titles(admin.slots)).toEqual(["Ringkasan", "Kasir", "Transaksi", "Diskon"]);
    expect(titles(admin.more)).toEqual([
      "Produk",
      "Pengeluaran",
      "Pengaturan",
      "Asisten AI",
      "Petunjuk",
    ]);

    const user = splitBottomNav(allowedNavItems(false));
    expect(titles(user.slots)).toEqual(["Kasir", "Diskon", "Produk", "Pengeluaran"]);
    expect(titles(user.more)).toEqual(["Pengaturan", "Petunjuk"]);
  });

  it("lets a single leftover item take the fifth slot", () => {
    const five = allowedNavItems(true).slice(0, 5);
    expect(splitBottomNav(five)).toEqual({ slots: five, more: [] });
  });

  it.each([
    ["/kasir", "kasir"],
    ["/ai-connect/authorize", "ai-connect"],
    ["/produk/", "produk"],
    ["/", null],
    ["/tidak-ada", null],
    ["/login", null],
  ])("reads the page of %s as %s", (path, key) => {
    expect(currentPageKey(path)).toBe(key);
  });

  it.each([
    [true, "kasir", "Siapkan toko - tavelo"],
    [false, "ai-connect", "Asisten AI - tavelo"],
    [false, "pengeluaran", "Pengeluaran - tavelo"],
    [false, null, "tavelo"],
  ] as const)("titles the document (setup %s, page %s) as %s", (setup, page, title) => {
    expect(documentTitle(setup, page)).toBe(title);
  });
});
