import { describe, expect, it } from "vitest";
import { logoProblem, looksLikeEmail, teamAction } from "./setupRules";

const MB = 1024 * 1024;

describe("logo choice", () => {
  it.each([
    ["image/png", 1000, null],
    ["image/jpeg", 5 * MB, null],
    ["image/webp", 5 * MB + 1, "Ukuran logo maksimal 5 MB."],
    ["image/png", 6 * MB, "Ukuran logo maksimal 5 MB."],
    ["image/gif", 1000, "Gunakan gambar PNG, JPG, atau WebP."],
    ["application/pdf", 1000, "Gunakan gambar PNG, JPG, atau WebP."],
  ])("%s of %i bytes: %s", (type, size, problem) => {
    expect(logoProblem({ type, size })).toBe(problem);
  });
});

describe("member e-mail", () => {
  it.each([
    ["kasir@toko.id", true],
    ["a.b@c.co.id", true],
    ["kasir@toko", false],
    ["kasir toko@toko.id", false],
    ["kasir@@toko.id", false],
    ["@toko.id", false],
    ["kasir@toko.", false],
  ])("%s is an address: %s", (email, valid) => {
    expect(looksLikeEmail(email)).toBe(valid);
  });
});

describe("team step main button", () => {
  it.each([
    [true, false, "x@y.id", "busy"],
    [false, true, "x@y.id", "open"],
    [false, false, "x@y.id", "add"],
    [false, false, "   ", "alone"],
  ] as const)("busy %s, added %s, e-mail %s: %s", (busy, added, email, action) => {
    expect(teamAction(busy, added, email)).toBe(action);
  });
});
