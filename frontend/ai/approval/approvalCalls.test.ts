import { describe, expect, it } from "vitest";
import { serviceAnswer as answer } from "../../test/serviceAnswer";
import type { CallOutcome } from "../mcp/serviceCall";
import { offeredStore, readDecision, readEligibleStores } from "./approvalCalls";

describe("readEligibleStores", () => {
  it.each<[string, CallOutcome, unknown]>([
    [
      "a list",
      answer(200, [{ id: "s1", name: "Warung" }]),
      { ok: true, value: [{ id: "s1", name: "Warung" }] },
    ],
    [
      "401",
      answer(401, null),
      {
        ok: false,
        error:
          "Sesi Tavelo belum dapat diverifikasi. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.",
      },
    ],
    [
      "403",
      answer(403, null),
      {
        ok: false,
        error:
          "Sesi Tavelo belum dapat diverifikasi. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.",
      },
    ],
    [
      "500",
      answer(500, null),
      { ok: false, error: "Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi." },
    ],
    [
      "unreachable",
      { kind: "unreachable" },
      { ok: false, error: "Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi." },
    ],
    [
      "no list",
      answer(200, { stores: [] }),
      { ok: false, error: "Daftar toko belum dapat dimuat." },
    ],
  ])("%s", (_name, outcome, expected) => {
    expect(readEligibleStores(outcome)).toEqual(expected);
  });
});

describe("readDecision", () => {
  it.each<[string, CallOutcome, unknown]>([
    [
      "a redirect",
      answer(200, { redirect: "cursor://callback?code=x" }),
      { ok: true, value: "cursor://callback?code=x" },
    ],
    [
      "a refusal with its reason",
      answer(400, { error: "invalid_ticket" }),
      { ok: false, error: "invalid_ticket" },
    ],
    ["success without a redirect", answer(200, {}), { ok: false, error: "Izin gagal diproses." }],
    ["a failure without a reason", answer(500, null), { ok: false, error: "Izin gagal diproses." }],
    [
      "a script address",
      answer(200, { redirect: "javascript:alert(1)" }),
      { ok: false, error: "Izin gagal diproses." },
    ],
    [
      "a time-out",
      { kind: "timeout" },
      {
        ok: false,
        error:
          "Server belum merespons. Coba izinkan atau tolak kembali; jika permintaan kedaluwarsa, ulangi koneksi dari aplikasi AI.",
      },
    ],
    [
      "unreachable",
      { kind: "unreachable" },
      { ok: false, error: "Izin belum dapat diproses. Periksa koneksi Anda, lalu coba lagi." },
    ],
  ])("%s", (_name, outcome, expected) => {
    expect(readDecision(outcome)).toEqual(expected);
  });
});

describe("offeredStore", () => {
  const stores = [
    { id: "a", name: "A" },
    { id: "b", name: "B" },
  ];
  it.each<[string, typeof stores, string | null, string | null, string | null]>([
    ["the user's pick", stores, "b", "a", "b"],
    ["the active store", stores, null, "b", "b"],
    ["the first when the active store is not listed", stores, null, "z", "a"],
    ["the first when the pick is gone", stores, "z", null, "a"],
    ["none without stores", [], null, "a", null],
  ])("%s", (_name, list, chosen, active, expected) => {
    expect(offeredStore(list, chosen, active)).toBe(expected);
  });
});
