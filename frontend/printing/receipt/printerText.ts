// Text as the thermal printer gets it: plain 7-bit ASCII, so no code page is ever needed.

export const CRLF = "\r\n";

const COMBINING_MARKS = /[\u0300-\u036f]/g;
const OUTSIDE_PRINTABLE_ASCII = /[^\x20-\x7e\n]/g;
const WHITE_SPACE_RUN = /\s+/g;

/** Folds any value into one line of printable ASCII (accents dropped, other scripts as spaces). */
export function toPrinterText(value: unknown): string {
  const text = value === null || value === undefined ? "" : String(value);
  return text
    .normalize("NFD")
    .replace(COMBINING_MARKS, "")
    .replace(OUTSIDE_PRINTABLE_ASCII, " ")
    .replace(WHITE_SPACE_RUN, " ")
    .trim();
}

/** Wraps at the last space that fits, or hard at `width`; lines joined by CR LF. */
export function wrapText(value: unknown, width: number): string {
  let rest = toPrinterText(value);
  const lines: string[] = [];
  while (rest.length > width) {
    const space = rest.lastIndexOf(" ", width);
    const cut = space > 0 ? space : width;
    lines.push(rest.slice(0, cut));
    rest = rest.slice(cut).trimStart();
  }
  if (rest) lines.push(rest);
  return lines.join(CRLF);
}

/** One line with the left text cut to fit and the right text ending at the last column. */
export function twoColumns(left: unknown, right: unknown, width: number): string {
  const rightText = toPrinterText(right);
  const leftText = toPrinterText(left).slice(0, Math.max(1, width - rightText.length - 1));
  const gap = Math.max(1, width - leftText.length - rightText.length);
  const shownRight = rightText.length > width ? rightText.slice(-width) : rightText;
  return `${leftText}${" ".repeat(gap)}${shownRight}${CRLF}`;
}

const NO_STORE_SELECTED = "Pilih toko sebelum mencetak struk.";

/** The store name with its white space collapsed; printing needs one. */
export function receiptStoreName(name: unknown): string {
  const collapsed = (typeof name === "string" ? name : "").replace(WHITE_SPACE_RUN, " ").trim();
  if (!collapsed) throw new Error(NO_STORE_SELECTED);
  return collapsed;
}
