import { describe, expect, it } from "vitest";
import { readErrorMember, readErrorText } from "./readErrorText";

const FALLBACK = "Failed to update product";

describe("readErrorText", () => {
  it.each([
    ["detail wins", '{"detail":"Stok kurang","message":"m","error":"e"}', "Stok kurang"],
    ["message when no detail", '{"message":"Tidak ditemukan"}', "Tidak ditemukan"],
    [
      "number detail falls to error",
      '{"detail":422,"error":"Harga tidak valid"}',
      "Harga tidak valid",
    ],
    ["no text member", '{"detail":{"field":"x"},"code":7}', FALLBACK],
    ["empty body", "", FALLBACK],
    ["not JSON", "<html>Bad Gateway</html>", FALLBACK],
    ["JSON but not an object", '"just text"', FALLBACK],
  ])("%s", async (_name, body, expected) => {
    const response = new Response(body, { status: 400 });
    expect(await readErrorText(response, FALLBACK)).toBe(expected);
  });
});

describe("readErrorMember", () => {
  it.each([
    ["error string", '{"detail":"d","error":"Stok habis"}', "Stok habis"],
    ["only detail", '{"detail":"d"}', FALLBACK],
    ["empty body", "", FALLBACK],
    ["not JSON", "oops", FALLBACK],
  ])("%s", async (_name, body, expected) => {
    expect(await readErrorMember(new Response(body, { status: 409 }), FALLBACK)).toBe(expected);
  });
});
