import { useCallback, useEffect, useState } from "react";
import { fetchSummary, type SummaryDocument } from "../core/api/summary";
import { useOrganization } from "../core/organization/OrganizationProvider";
import type { CalendarRange } from "./summaryPeriods";

const LOAD_FAILED = "Ringkasan belum dapat dimuat.";

export interface SummaryState {
  doc: SummaryDocument | null;
  /** The range `doc` was read for. */
  docRange: CalendarRange | null;
  error: string | null;
  loading: boolean;
  /** A first read (on entry, after a store switch or a retry) is running: show the skeleton. */
  firstLoading: boolean;
  retry: () => void;
}

/**
 * The active store's summary for a range (null: all time; "incomplete": a custom period
 * without both days, which reads nothing). Late answers of superseded reads are dropped.
 */
export function useSummaryDocument(range: CalendarRange | null | "incomplete"): SummaryState {
  const { organizationChangeKey, loading: storeLoading } = useOrganization();
  const [doc, setDoc] = useState<SummaryDocument | null>(null);
  const [docRange, setDocRange] = useState<CalendarRange | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [firstLoad, setFirstLoad] = useState(true);
  const [retries, setRetries] = useState(0);
  const [docStore, setDocStore] = useState(organizationChangeKey);

  // Another store's figures never stay on screen, not even for one render.
  if (docStore !== organizationChangeKey) {
    setDocStore(organizationChangeKey);
    setDoc(null);
    setError(null);
    setFirstLoad(true);
  }

  const incomplete = range === "incomplete";
  const start = range && range !== "incomplete" ? range.start : undefined;
  const end = range && range !== "incomplete" ? range.end : undefined;

  useEffect(() => {
    if (storeLoading) return undefined;
    if (incomplete) {
      setDoc(null);
      setError(null);
      setRunning(false);
      return undefined;
    }
    let current = true;
    setRunning(true);
    fetchSummary(start, end).then(
      (answer) => {
        if (!current) return;
        setDoc(answer);
        setDocRange(start && end ? { start, end } : null);
        setError(null);
        setRunning(false);
        setFirstLoad(false);
      },
      (failure: unknown) => {
        if (!current) return;
        setDoc(null);
        setError(failure instanceof Error && failure.message ? failure.message : LOAD_FAILED);
        setRunning(false);
        setFirstLoad(false);
      },
    );
    return () => {
      current = false;
    };
  }, [incomplete, start, end, organizationChangeKey, retries, storeLoading]);

  const retry = useCallback(() => {
    setFirstLoad(true);
    setRetries((n) => n + 1);
  }, []);

  const loading = storeLoading || running;
  return { doc, docRange, error, loading, firstLoading: loading && firstLoad, retry };
}
