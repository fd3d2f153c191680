import { describe, expect, it } from "vitest";
import { aiErrorMessage } from "./aiErrorMessage";
import { readChatAnswer, type ChatPhase } from "./chatAnswer";

const BROKEN = "Koneksi jawaban terputus. Pertanyaan tetap tersedia untuk dikirim ulang.";
const UNREADABLE = "Jawaban AI belum dapat dibaca. Coba kirim kembali pertanyaan Anda.";

function sse(events: object[], end = ""): Response {
  const text = events.map((e) => `data: ${JSON.stringify(e)}\n\n`).join("") + end;
  return new Response(text, { headers: { "content-type": "text/event-stream; charset=utf-8" } });
}

async function read(response: Response) {
  const phases: ChatPhase[] = [];
  const texts: string[] = [];
  const result = await readChatAnswer(response, new AbortController().signal, {
    isCurrent: () => true,
    onPhase: (p) => phases.push(p),
    onText: (t) => texts.push(t),
  });
  return { result, phases, texts };
}

describe("readChatAnswer", () => {
  it("shows phases and growing text, then keeps the done result", async () => {
    const { result, phases, texts } = await read(
      sse([
        { type: "status", phase: "reading_store" },
        { type: "status", phase: "no_such_phase" },
        { type: "delta", text: "Pen" },
        { type: "delta", text: "jualan" },
        { type: "reset" },
        { type: "delta", text: "Omzet" },
        { type: "something_else" },
        { type: "done", result: { message: "Omzet naik." } },
        { type: "delta", text: "after done" },
      ]),
    );
    expect(phases).toEqual(["reading_store"]);
    expect(texts).toEqual(["Pen", "Penjualan", "", "Omzet"]);
    expect(result).toEqual({ message: "Omzet naik." });
  });

  it.each<[string, Response, string]>([
    [
      "an error event mid-stream",
      sse([
        { type: "delta", text: "a" },
        { type: "error", status: 429 },
      ]),
      "Batas penggunaan AI tercapai. Periksa kuota penyedia atau coba lagi nanti.",
    ],
    [
      "an error event with a code",
      sse([{ type: "error", status: 401, code: "invalid_api_key" }]),
      "API key ditolak penyedia AI. Periksa key dan akun penyedia Anda.",
    ],
    ["a stream that ends without done", sse([{ type: "delta", text: "a" }]), BROKEN],
    [
      "an unreadable event",
      new Response("data: {nope\n\n", { headers: { "content-type": "text/event-stream" } }),
      BROKEN,
    ],
    [
      "an answer longer than 12100 characters",
      sse([{ type: "delta", text: "x".repeat(12_101) }]),
      BROKEN,
    ],
    [
      "a done result with a blank message",
      sse([{ type: "done", result: { message: "  " } }]),
      UNREADABLE,
    ],
    ["a JSON answer with an empty message", Response.json({ message: "" }), UNREADABLE],
  ])("fails on %s", async (_label, response, message) => {
    await expect(read(response)).rejects.toThrow(message);
  });

  it("reads a JSON answer as the result itself", async () => {
    const { result } = await read(Response.json({ message: "Halo", charts: [] }));
    expect(result).toEqual({ message: "Halo", charts: [] });
  });
});

describe("aiErrorMessage", () => {
  it.each<[number, string | undefined, string]>([
    [
      400,
      "invalid_base_url",
      "Base URL harus berupa endpoint HTTPS publik yang dapat diakses server Tavelo, tanpa username, password, query, atau fragmen.",
    ],
    [
      502,
      "provider_redirect",
      "Endpoint AI mengalihkan request. Gunakan Base URL akhir dari dokumentasi penyedia. Pengalihan tidak diikuti agar API key tetap aman.",
    ],
    [
      404,
      "model_unavailable",
      "Endpoint atau model tidak ditemukan. Periksa Base URL, termasuk /v1 bila diperlukan, dan ID model dari penyedia.",
    ],
    [
      400,
      "attachment_not_supported",
      "Lampiran ditolak. Periksa jenis/ukuran file dan pilih model yang mendukung gambar atau PDF; teks, CSV, dan XLSX dapat dipakai dengan model teks.",
    ],
    [403, "unknown_code", "Chat hanya tersedia untuk admin toko yang dipilih."],
    [
      503,
      undefined,
      "Pemeriksaan koneksi atau DNS penyedia AI sedang tidak tersedia. Coba lagi sebentar lagi.",
    ],
    [504, undefined, "AI membutuhkan waktu terlalu lama. Coba kirim kembali pertanyaan Anda."],
    [418, undefined, "Chat belum dapat diproses. Coba lagi sebentar lagi."],
    [500, "toString", "Chat belum dapat diproses. Coba lagi sebentar lagi."],
  ])("%i %s", (status, code, message) => {
    expect(aiErrorMessage(status, code)).toBe(message);
  });
});
