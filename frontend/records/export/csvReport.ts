import { csvDocument } from "./csv";
import { downloadBlob } from "./download";
import type { ReportKind } from "./reportKinds";
import { fileDate } from "./reportText";

export function csvReportText<Row>(kind: ReportKind<Row>, rows: readonly Row[]): string {
  return csvDocument(
    kind.csv.map((column) => column.header),
    rows.map((row) => kind.csv.map((column) => column.value(row))),
  );
}

export function saveCsvReport<Row>(kind: ReportKind<Row>, rows: readonly Row[], now: Date): void {
  const blob = new Blob([csvReportText(kind, rows)], { type: "text/csv;charset=utf-8;" });
  downloadBlob(blob, `${kind.fileStem}_${fileDate(now)}.csv`);
}
