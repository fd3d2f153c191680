// Money is typed the id-ID way: dots group thousands, a comma starts the decimals. A dot that
// looks like a decimal point is refused rather than read as grouping, so "1.5" never turns
// into fifteen.

export type RupiahReading = { ok: true; value: number | null } | { ok: false; message: string };

export const RUPIAH_FORMAT_INVALID =
  "Format angka tidak valid. Gunakan titik untuk ribuan dan koma untuk desimal, misalnya 1.500,50.";
export const RUPIAH_DECIMAL_POINT =
  "Gunakan koma untuk desimal dan titik untuk ribuan, misalnya 1.500,50.";
export const RUPIAH_TOO_MANY_DECIMALS = "Maksimal dua angka di belakang koma.";
export const RUPIAH_TOO_LARGE = "Angka terlalu besar.";

const MAX_DECIMALS = 2;
// Groups after a dot hold at least three digits: a digit typed onto the end of "1.500" still
// reads as 15000 while the field is being edited.
const ID_NUMBER = /^(\d+(?:\.\d{3,})*)(?:,(\d*))?$/;
const DOTTED_DECIMAL = /^\d*(?:\.\d*)+$/;

/** Reads a typed Rupiah amount; an empty field is null. */
export function readRupiahText(typed: string): RupiahReading {
  const text = typed
    .trim()
    .replace(/^rp\.?\s*/i, "")
    .trim();
  if (text === "") return { ok: true, value: null };
  const match = ID_NUMBER.exec(text);
  if (!match) {
    return {
      ok: false,
      message: DOTTED_DECIMAL.test(text) ? RUPIAH_DECIMAL_POINT : RUPIAH_FORMAT_INVALID,
    };
  }
  const whole = (match[1] ?? "").replace(/\./g, "");
  const decimals = match[2] ?? "";
  if (decimals.length > MAX_DECIMALS) return { ok: false, message: RUPIAH_TOO_MANY_DECIMALS };
  if (!Number.isSafeInteger(Number(whole))) return { ok: false, message: RUPIAH_TOO_LARGE };
  const value = Number(decimals ? `${whole}.${decimals}` : whole);
  return { ok: true, value };
}
