// Feed and cutter depend on the printer model, so they are kept per printer on this device.

export type CutMode = "none" | "standard" | "legacy";

export interface PrinterSettings {
  feedLines: number;
  cutMode: CutMode;
}

const PRINTER_SETTINGS_KEY_PREFIX = "tavelo.receipt-settings:";
const DEFAULT_PRINTER_SETTINGS: PrinterSettings = Object.freeze({
  feedLines: 2,
  cutMode: "none",
});

function normalizePrinterSettings(value: unknown): PrinterSettings {
  const record =
    typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  const feed = record.feedLines;
  const feedLines =
    typeof feed === "number" && Number.isInteger(feed) && feed >= 0 && feed <= 6 ? feed : 2;
  const cutMode =
    record.cutMode === "standard" || record.cutMode === "legacy" ? record.cutMode : "none";
  return { feedLines, cutMode };
}

export function loadPrinterSettings(printerId?: string | null): PrinterSettings {
  if (!printerId) return { ...DEFAULT_PRINTER_SETTINGS };
  try {
    const stored = window.localStorage.getItem(PRINTER_SETTINGS_KEY_PREFIX + printerId);
    if (stored === null) return { ...DEFAULT_PRINTER_SETTINGS };
    return normalizePrinterSettings(JSON.parse(stored));
  } catch {
    return { ...DEFAULT_PRINTER_SETTINGS };
  }
}

/** Storage failures reach the caller: the settings panel must say the value was not kept. */
export function savePrinterSettings(printerId: string, settings: unknown): PrinterSettings {
  const normalized = normalizePrinterSettings(settings);
  window.localStorage.setItem(PRINTER_SETTINGS_KEY_PREFIX + printerId, JSON.stringify(normalized));
  return normalized;
}

const ESC = 27;
const GS = 29;

/** Paper feed, then the cut command the printer understands. */
export function printerTrailer(settings?: unknown): number[] {
  const { feedLines, cutMode } = normalizePrinterSettings(settings);
  const bytes: number[] = [];
  if (feedLines > 0) bytes.push(ESC, 100, feedLines);
  if (cutMode === "standard") bytes.push(GS, 86, 0);
  if (cutMode === "legacy") bytes.push(ESC, 105);
  return bytes;
}
