import ExcelJS from "exceljs";
import { downloadBlob } from "./download";
import type { ReportKind } from "./reportKinds";
import { fileDate } from "./reportText";

const XLSX_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** One sheet: a header row of the column names, then one row per record. */
export async function xlsxReportBytes<Row>(
  kind: ReportKind<Row>,
  rows: readonly Row[],
): Promise<ArrayBuffer> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet(kind.sheet);
  sheet.addRow(kind.xlsx.map((column) => column.header));
  for (const row of rows) sheet.addRow(kind.xlsx.map((column) => column.value(row)));
  return workbook.xlsx.writeBuffer();
}

export async function saveXlsxReport<Row>(
  kind: ReportKind<Row>,
  rows: readonly Row[],
  now: Date,
): Promise<void> {
  const bytes = await xlsxReportBytes(kind, rows);
  downloadBlob(new Blob([bytes], { type: XLSX_TYPE }), `${kind.fileStem}_${fileDate(now)}.xlsx`);
}
