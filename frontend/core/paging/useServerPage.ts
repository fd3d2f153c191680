import { useCallback, useEffect, useRef, useState } from "react";
import { PAGE_LOAD_FAILED, type PageResult } from "../api/page";

export type PageReader<Row, Summary> = (
  offset: number,
  limit: number,
  signal: AbortSignal,
) => Promise<PageResult<Row, Summary>>;

export interface ServerPageOptions<Row, Summary> {
  /** Anything that identifies the query (filters, search, store); compared by value. */
  scope: unknown;
  limit: number;
  readPage: PageReader<Row, Summary>;
  refreshKey?: number;
  enabled?: boolean;
}

export interface ServerPage<Row, Summary> {
  data: Row[];
  total: number;
  summary: Summary | undefined;
  loading: boolean;
  error: string;
  currentPage: number;
  totalPages: number;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
  refresh: () => void;
}

interface PageChoice {
  page: number;
  scopeKey: string;
  limit: number;
}

interface Loaded<Row, Summary> {
  data: Row[];
  total: number;
  summary: Summary | undefined;
}

function errorMessage(error: unknown): string {
  return error instanceof Error && error.message ? error.message : PAGE_LOAD_FAILED;
}

/** One page of a server list; superseded reads are aborted and their answers dropped. */
export function useServerPage<Row, Summary = Record<string, number>>({
  scope,
  limit,
  readPage,
  refreshKey = 0,
  enabled = true,
}: ServerPageOptions<Row, Summary>): ServerPage<Row, Summary> {
  const scopeKey = JSON.stringify(scope) ?? "";
  const [choice, setChoice] = useState<PageChoice>({ page: 1, scopeKey, limit });
  // A new scope or page size starts again at page 1, and the old page is forgotten so that it
  // does not come back when the scope does.
  const sameQuery = choice.scopeKey === scopeKey && choice.limit === limit;
  if (!sameQuery) setChoice({ page: 1, scopeKey, limit });
  const currentPage = sameQuery ? choice.page : 1;

  const [loaded, setLoaded] = useState<Loaded<Row, Summary> | null>(null);
  const [running, setRunning] = useState(false);
  const [error, setError] = useState("");
  const [reloads, setReloads] = useState(0);

  const readPageRef = useRef(readPage);
  useEffect(() => {
    readPageRef.current = readPage;
  });

  const setCurrentPage = useCallback(
    (next: number | ((current: number) => number)) => {
      setChoice((previous) => {
        const base = previous.scopeKey === scopeKey && previous.limit === limit ? previous.page : 1;
        const wanted = typeof next === "function" ? next(base) : next;
        return { page: Math.max(1, Math.floor(wanted) || 1), scopeKey, limit };
      });
    },
    [scopeKey, limit],
  );

  useEffect(() => {
    if (!enabled) return;
    const controller = new AbortController();
    setRunning(true);
    setError("");
    readPageRef.current((currentPage - 1) * limit, limit, controller.signal).then(
      (result) => {
        if (controller.signal.aborted) return;
        const lastPage = Math.max(1, Math.ceil(result.total / limit));
        if (lastPage < currentPage) {
          // Rows went away under us: read the last page that still exists instead.
          setChoice({ page: lastPage, scopeKey, limit });
          return;
        }
        setLoaded({ data: result.data, total: result.total, summary: result.summary });
        setRunning(false);
      },
      (failure: unknown) => {
        if (controller.signal.aborted) return;
        setError(errorMessage(failure));
        setRunning(false);
      },
    );
    return () => controller.abort();
  }, [enabled, scopeKey, limit, currentPage, reloads, refreshKey]);

  const total = loaded?.total ?? 0;
  return {
    data: loaded?.data ?? [],
    total,
    summary: loaded?.summary,
    loading: running || (loaded === null && error === ""),
    error,
    currentPage,
    totalPages: Math.ceil(total / limit),
    setCurrentPage,
    refresh: useCallback(() => setReloads((count) => count + 1), []),
  };
}
