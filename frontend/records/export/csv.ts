// CSV as spreadsheets open it. A cell that starts with a formula sign after any leading blanks
// or control characters is written as text (a leading apostrophe), so a hostile product name
// or reason can never run as a formula on the shop owner's machine. The lone "-" that stands for
// an empty value is no formula and stays as it is.

// eslint-disable-next-line no-control-regex -- control characters are exactly what it looks past
const FORMULA_START = /^[\s\u0000-\u001f]*[=+\-@]/;

export type CsvValue = string | number | null | undefined;

export function csvCell(value: CsvValue): string {
  let text = value === null || value === undefined ? "" : String(value);
  if (text !== "-" && FORMULA_START.test(text)) text = `'${text}`;
  return `"${text.replaceAll('"', '""')}"`;
}

/** The header line unquoted, every data cell quoted; lines joined by "\n" with no final one. */
export function csvDocument(headers: readonly string[], rows: readonly CsvValue[][]): string {
  const lines = [headers.join(",")];
  for (const row of rows) lines.push(row.map(csvCell).join(","));
  return `\uFEFF${lines.join("\n")}`;
}
