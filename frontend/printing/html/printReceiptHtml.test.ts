import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PRINT_ROOT_ID, PRINT_STYLE_ID, printReceiptHtml } from "./printReceiptHtml";

const SALE = { id: 7, total_amount: 1000, items: [] };

describe("printReceiptHtml", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "requestAnimationFrame"] });
    // The test DOM decodes no images; a real page resolves once the image is ready.
    HTMLImageElement.prototype.decode = () => Promise.resolve();
  });
  afterEach(() => vi.useRealTimers());

  async function run(isCurrent: () => boolean) {
    const done = printReceiptHtml(SALE, "Toko", { paperWidth: 80 }, isCurrent);
    await vi.runAllTimersAsync();
    return done;
  }

  it("prints only the receipt and cleans up a second after", async () => {
    const print = vi.spyOn(window, "print").mockImplementation(() => {
      expect(document.querySelectorAll(`#${PRINT_ROOT_ID} article`)).toHaveLength(1);
      expect(document.getElementById(PRINT_STYLE_ID)?.textContent).toContain("size: 80mm auto");
    });
    const done = printReceiptHtml(SALE, "Toko", { paperWidth: 80 }, () => true);
    await vi.advanceTimersByTimeAsync(100);
    await done;
    expect(print).toHaveBeenCalledTimes(1);
    expect(document.getElementById(PRINT_ROOT_ID)).not.toBeNull();
    await vi.advanceTimersByTimeAsync(1000);
    expect(document.getElementById(PRINT_ROOT_ID)).toBeNull();
    expect(document.getElementById(PRINT_STYLE_ID)).toBeNull();
  });

  it("does not open the dialog for a print that is no longer current", async () => {
    const print = vi.spyOn(window, "print").mockImplementation(() => undefined);
    await run(() => false);
    expect(print).not.toHaveBeenCalled();
    expect(document.getElementById(PRINT_ROOT_ID)).toBeNull();
  });

  it("leaves one container when two prints start together", async () => {
    const counts: number[] = [];
    vi.spyOn(window, "print").mockImplementation(() => {
      counts.push(document.querySelectorAll(`#${PRINT_ROOT_ID}`).length);
    });
    const first = printReceiptHtml(SALE, "Toko", {});
    const second = printReceiptHtml(SALE, "Toko", {});
    await vi.runAllTimersAsync();
    await Promise.all([first, second]);
    expect(counts).toEqual([1, 1]);
  });
});
