// Where each table row of a PDF report goes. A row is as tall as its tallest wrapped cell, so a
// long name or description never runs into the row below it; a row that does not fit on the
// page any more starts the next page.

export const PDF_MARGIN = 14;
export const PDF_TOP = 24;
/** Height of a one-line row, and the gap below a row's last line. */
export const PDF_ROW_HEIGHT = 7;

export interface RowLayout {
  /** Page widths and heights in millimetres. */
  pageHeight: number;
  /** Baseline of the first row on the first page. */
  firstY: number;
  /** Distance between two wrapped lines of one cell. */
  lineHeight: number;
  /** Splits a cell's text into the lines that fit the column. */
  wrap: (text: string, columnWidth: number) => string[];
  widths: readonly number[];
}

export interface PlacedRow {
  page: number;
  y: number;
  height: number;
  cells: string[][];
}

const CUT_MARK = "...";

/** Rows taller than a whole page are cut so that each still fits on one page. */
function fitLines(lines: string[], maxLines: number): string[] {
  if (lines.length <= maxLines) return lines;
  const kept = lines.slice(0, maxLines);
  kept[maxLines - 1] = `${kept[maxLines - 1] ?? ""}${CUT_MARK}`;
  return kept;
}

export function placeRows(rows: readonly string[][], layout: RowLayout): PlacedRow[] {
  const bottom = layout.pageHeight - PDF_MARGIN;
  const maxLines = Math.max(
    1,
    Math.floor((bottom - PDF_TOP - PDF_ROW_HEIGHT) / layout.lineHeight) + 1,
  );
  const placed: PlacedRow[] = [];
  let page = 0;
  let y = layout.firstY;
  for (const row of rows) {
    const cells = row.map((text, index) =>
      fitLines(layout.wrap(text, (layout.widths[index] ?? 0) - 2), maxLines),
    );
    const lines = Math.max(1, ...cells.map((cell) => cell.length));
    const height = PDF_ROW_HEIGHT + (lines - 1) * layout.lineHeight;
    if (y + height > bottom) {
      page += 1;
      y = PDF_TOP;
    }
    placed.push({ page, y, height, cells });
    y += height;
  }
  return placed;
}
