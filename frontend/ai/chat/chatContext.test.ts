import { describe, expect, it } from "vitest";
import { contextLine } from "./chatContext";

describe("contextLine", () => {
  it("shows the period and the update time in Jakarta time", () => {
    expect(
      contextLine({
        generated_at: "2026-12-15T21:05:00.000Z",
        period_start: "2026-11-16T00:00:00.000Z",
        period_end: "2026-12-15T23:59:59.999Z",
      }),
    ).toBe("Data penjualan 16 November 2026–16 Desember 2026 · Diperbarui 04.05 WIB");
  });

  it.each([
    null,
    "x",
    { generated_at: "2026-12-15", period_start: "nope", period_end: "2026-12-15" },
  ])("gives nothing for %j", (context) => {
    expect(contextLine(context)).toBeNull();
  });
});
