import type { ExportFormat } from "./ExportMenu";
import { reportTask, type RowCollector } from "./reportTask";
import { useExportRunner, type ExportRunner } from "./useExportRunner";
import type { ReportRows } from "./writeReport";

export interface ReportExport extends ExportRunner {
  /** Starts the screen's report in the chosen format. */
  exportAs: (format: ExportFormat) => void;
}

/** A list screen's report: one export at a time, cancelled when `key` changes. */
export function useReportExport<Name extends keyof ReportRows>(
  name: Name,
  key: unknown,
  collect: RowCollector<ReportRows[Name]>,
): ReportExport {
  const runner = useExportRunner(key);
  const exportAs = (format: ExportFormat) =>
    void runner.runExport(reportTask(name, format, collect));
  return { ...runner, exportAs };
}
