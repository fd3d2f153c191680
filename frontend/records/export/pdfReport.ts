import { jsPDF } from "jspdf";
import { formatDateTime } from "../../core/format/dateTime";
import { PDF_MARGIN, PDF_ROW_HEIGHT, PDF_TOP, placeRows } from "./pdfRows";
import type { ReportKind } from "./reportKinds";
import { fileDate } from "./reportText";

// The rule under the headings sits 4 mm above the first row's baseline, clear of its capitals.
const RULE_ABOVE_ROW = 4;

/**
 * A4 portrait in millimetres: title, export time, column headings, then the rows. Columns wider
 * together than the space between the margins are narrowed in proportion, so that the last one
 * is not cut off at the page's edge.
 */
export function buildPdfReport<Row>(kind: ReportKind<Row>, rows: readonly Row[], now: Date) {
  const doc = new jsPDF({ orientation: "portrait", unit: "mm", format: "a4" });
  const pageWidth = doc.internal.pageSize.getWidth();
  const pageHeight = doc.internal.pageSize.getHeight();
  const wanted = kind.pdf.reduce((sum, column) => sum + column.width, 0);
  const scale = Math.min(1, (pageWidth - 2 * PDF_MARGIN) / wanted);
  const widths = kind.pdf.map((column) => column.width * scale);

  let y = PDF_TOP;
  doc.setFont("helvetica", "normal");
  doc.setFontSize(16);
  doc.text(kind.title, PDF_MARGIN, y);
  y += 10;
  doc.setFontSize(10);
  doc.text(`Tanggal Export: ${formatDateTime(now, "full")}`, PDF_MARGIN, y);
  y += 8;

  doc.setFont("helvetica", "bold");
  doc.setFontSize(9);
  let x = PDF_MARGIN;
  kind.pdf.forEach((column, index) => {
    doc.text(column.header, x, y);
    x += widths[index] ?? 0;
  });
  y += PDF_ROW_HEIGHT;
  doc.setLineWidth(0.5);
  doc.line(PDF_MARGIN, y - RULE_ABOVE_ROW, pageWidth - PDF_MARGIN, y - RULE_ABOVE_ROW);

  doc.setFont("helvetica", "normal");
  doc.setFontSize(8);
  const placed = placeRows(
    rows.map((row) => kind.pdf.map((column) => column.value(row))),
    {
      pageHeight,
      firstY: y,
      lineHeight: doc.getLineHeight() / doc.internal.scaleFactor,
      wrap: (text, width) => doc.splitTextToSize(text, width) as string[],
      widths,
    },
  );
  let page = 0;
  for (const row of placed) {
    if (row.page > page) {
      doc.addPage();
      page = row.page;
    }
    let cellX = PDF_MARGIN;
    row.cells.forEach((lines, index) => {
      doc.text(lines, cellX, row.y);
      cellX += widths[index] ?? 0;
    });
  }
  return doc;
}

export function savePdfReport<Row>(kind: ReportKind<Row>, rows: readonly Row[], now: Date): void {
  buildPdfReport(kind, rows, now).save(`${kind.fileStem}_${fileDate(now)}.pdf`);
}
