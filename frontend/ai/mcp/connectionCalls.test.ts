import { describe, expect, it } from "vitest";
import { serviceAnswer as answer } from "../../test/serviceAnswer";
import { readActivity, readConnections } from "./connectionCalls";
import type { CallOutcome } from "./serviceCall";

describe("readConnections", () => {
  it.each<[string, CallOutcome, string]>([
    [
      "unreachable",
      { kind: "unreachable" },
      "Tidak dapat menjangkau server Tavelo. Periksa koneksi internet Anda, lalu coba lagi.",
    ],
    [
      "timed out",
      { kind: "timeout" },
      "Tidak dapat menjangkau server Tavelo. Periksa koneksi internet Anda, lalu coba lagi.",
    ],
    [
      "404",
      answer(404, null),
      "Server Tavelo belum menyediakan MCP. Backend perlu diperbarui sebelum aplikasi AI dapat dihubungkan.",
    ],
    [
      "503",
      answer(503, null),
      "MCP belum diaktifkan di server Tavelo. Konfigurasi server perlu diselesaikan terlebih dahulu.",
    ],
    [
      "401",
      answer(401, null),
      "Masuk kembali dengan akun admin toko untuk menghubungkan aplikasi AI.",
    ],
    [
      "403",
      answer(403, { error: "forbidden" }),
      "Masuk kembali dengan akun admin toko untuk menghubungkan aplikasi AI.",
    ],
    ["500", answer(500, null), "Server belum dapat memuat koneksi. Coba lagi sebentar lagi."],
    [
      "an object",
      answer(200, { data: [] }),
      "Server belum dapat memuat koneksi. Coba lagi sebentar lagi.",
    ],
  ])("%s", (_name, outcome, error) => {
    expect(readConnections(outcome)).toEqual({ ok: false, error });
  });

  it("reads a list, with absent times as empty texts", () => {
    const row = {
      id: 5,
      name: "Claude",
      organization_name: "Warung",
      created_at: "2026-12-16T01:00:00Z",
      last_used_at: null,
      scope: "tavelo:read",
    };
    expect(readConnections(answer(200, [row]))).toEqual({
      ok: true,
      value: [
        {
          id: "5",
          name: "Claude",
          organization_name: "Warung",
          created_at: "2026-12-16T01:00:00Z",
          last_used_at: "",
          revoked_at: "",
          scope: "tavelo:read",
        },
      ],
    });
  });
});

describe("readActivity", () => {
  it.each<[string, CallOutcome, unknown]>([
    [
      "a list",
      answer(200, [{ id: "a", client_name: "Cursor", tool: "list_products", created_at: "t" }]),
      [{ id: "a", client_name: "Cursor", tool: "list_products", created_at: "t" }],
    ],
    ["a failure", answer(500, null), null],
    ["no list", answer(200, { items: [] }), null],
    ["unreachable", { kind: "unreachable" }, null],
  ])("%s", (_name, outcome, expected) => {
    expect(readActivity(outcome)).toEqual(expected);
  });
});
