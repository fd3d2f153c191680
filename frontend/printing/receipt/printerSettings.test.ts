import { describe, expect, it } from "vitest";
import { loadPrinterSettings, printerTrailer, savePrinterSettings } from "./printerSettings";

describe("printer settings", () => {
  it("stores the normalised record under the printer's key", () => {
    savePrinterSettings("/dev/rfcomm0", { feedLines: 4, cutMode: "legacy", extra: true });
    expect(localStorage.getItem("tavelo.receipt-settings:/dev/rfcomm0")).toBe(
      '{"feedLines":4,"cutMode":"legacy"}',
    );
    expect(loadPrinterSettings("/dev/rfcomm0")).toEqual({ feedLines: 4, cutMode: "legacy" });
  });

  it.each([
    ["no id", null, undefined],
    ["nothing stored", "p1", undefined],
    ["unreadable text", "p1", "{not json"],
    ["out-of-range values", "p1", '{"feedLines":7,"cutMode":"full"}'],
    ["a fractional feed", "p1", '{"feedLines":1.5}'],
  ])("falls back to the defaults for %s", (_, id, stored) => {
    if (stored !== undefined) localStorage.setItem(`tavelo.receipt-settings:${id}`, stored);
    expect(loadPrinterSettings(id)).toEqual({ feedLines: 2, cutMode: "none" });
  });

  it.each([
    [undefined, [27, 100, 2]],
    [{ feedLines: 0, cutMode: "legacy" }, [27, 105]],
    [{ feedLines: 6, cutMode: "standard" }, [27, 100, 6, 29, 86, 0]],
    [{ feedLines: 0, cutMode: "none" }, []],
  ])("ends the paper for %j with %j", (settings, bytes) => {
    expect(printerTrailer(settings)).toEqual(bytes);
  });
});
