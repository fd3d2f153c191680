import { useCallback, useEffect, useRef, useState } from "react";

export const EXPORT_FAILED = "Laporan belum dapat diunduh.";

/** Reads and writes one report; `progress` takes the number of rows read so far. */
export type ExportTask = (
  signal: AbortSignal,
  progress: (rowsRead: number) => void,
) => Promise<void>;

export interface ExportRunner {
  exporting: boolean;
  exportError: string;
  rowsRead: number;
  runExport: (task: ExportTask) => Promise<void>;
}

interface RunnerState {
  exporting: boolean;
  exportError: string;
  rowsRead: number;
}

const IDLE: RunnerState = { exporting: false, exportError: "", rowsRead: 0 };

/**
 * One export at a time for a screen. A new `key` (store, search or period) or leaving the
 * screen cancels the running export; a cancelled export shows nothing and writes nothing.
 */
export function useExportRunner(key: unknown): ExportRunner {
  const keyText = JSON.stringify(key) ?? "";
  const [state, setState] = useState<RunnerState>(IDLE);
  const running = useRef<AbortController | null>(null);

  useEffect(
    () => () => {
      running.current?.abort();
      running.current = null;
      setState(IDLE);
    },
    [keyText],
  );

  const runExport = useCallback(async (task: ExportTask) => {
    if (running.current) return;
    const controller = new AbortController();
    running.current = controller;
    const isCurrent = () => running.current === controller;
    setState({ exporting: true, exportError: "", rowsRead: 0 });
    try {
      await task(controller.signal, (rowsRead) => {
        if (isCurrent()) setState((previous) => ({ ...previous, rowsRead }));
      });
    } catch (failure) {
      if (!controller.signal.aborted && isCurrent()) {
        const message = failure instanceof Error && failure.message ? failure.message : "";
        setState((previous) => ({ ...previous, exportError: message || EXPORT_FAILED }));
      }
    } finally {
      if (isCurrent()) {
        running.current = null;
        setState((previous) => ({ ...previous, exporting: false }));
      }
    }
  }, []);

  return { ...state, runExport };
}
