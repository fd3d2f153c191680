import type { ReportRows } from "./writeReport";
import type { ExportTask } from "./useExportRunner";

/** Reads every row of the filtered list, the whole of it, with the runner's signal. */
export type RowCollector<Row> = (
  signal: AbortSignal,
  progress: (rowsRead: number) => void,
) => Promise<Row[]>;

/** A runner task: collect the rows, then, unless cancelled meanwhile, write the file. */
export function reportTask<Name extends keyof ReportRows>(
  name: Name,
  format: string,
  collect: RowCollector<ReportRows[Name]>,
): ExportTask {
  return async (signal, progress) => {
    const rows = await collect(signal, progress);
    if (signal.aborted) return;
    const { writeReport } = await import("./writeReport");
    if (signal.aborted) return;
    await writeReport(name, format, rows);
  };
}
