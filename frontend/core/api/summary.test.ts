import { describe, expect, it } from "vitest";
import { inTimeZone } from "../../test/timeZone";
import { recordFetch } from "../../test/fetchRecorder";
import { fetchSummary } from "./summary";

describe("fetchSummary", () => {
  inTimeZone("Asia/Jakarta");

  it.each([
    ["no dates: only the device's offset", undefined, undefined, "/api/summary?utc_offset=420"],
    [
      "a period",
      "2026-12-01",
      "2026-12-07",
      "/api/summary?start_date=2026-12-01&end_date=2026-12-07&utc_offset=420",
    ],
  ])("%s", async (_name, start, end, url) => {
    const { requests } = recordFetch(() => Response.json({ total_revenue: 0 }));
    await fetchSummary(start, end);
    expect(requests.map((r) => r.url)).toEqual([url]);
  });

  it.each([
    [401, '{"error":"x"}', "Sesi Anda berakhir. Masuk kembali untuk melihat Ringkasan."],
    [403, "", "Akun Anda tidak memiliki akses admin ke Ringkasan toko ini."],
    [500, '{"error":"Basis data sibuk"}', "Basis data sibuk"],
    [502, "<html>", "Ringkasan belum dapat dimuat. Periksa koneksi lalu coba lagi."],
  ])("status %i fails with its text", async (status, body, text) => {
    recordFetch(() => new Response(body, { status }));
    await expect(fetchSummary()).rejects.toThrow(text);
  });

  it("no answer at all fails with the connection text", async () => {
    recordFetch(() => Promise.reject(new TypeError("Failed to fetch")));
    await expect(fetchSummary()).rejects.toThrow(
      "Tidak dapat terhubung ke layanan Ringkasan. Periksa koneksi lalu coba lagi.",
    );
  });
});
