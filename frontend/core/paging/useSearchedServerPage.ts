import { useState } from "react";
import type { PageResult } from "../api/page";
import { useOrganization } from "../organization/OrganizationProvider";
import { useDebouncedValue } from "./useDebouncedValue";
import { useServerPage, type ServerPage } from "./useServerPage";

export type SearchedPageReader<Row, Summary> = (
  search: string,
  offset: number,
  limit: number,
  signal: AbortSignal,
) => Promise<PageResult<Row, Summary>>;

export interface SearchedServerPage<Row, Summary> extends ServerPage<Row, Summary> {
  search: string;
  setSearch: (search: string) => void;
}

/**
 * A list screen's rows: the typed search settles for a moment before anything is read, and the
 * store's change counter and the settled search (plus any `filters`) make the paging scope.
 * Nothing is read while `enabled` is false.
 */
export function useSearchedServerPage<Row, Summary>(
  limit: number,
  readPage: SearchedPageReader<Row, Summary>,
  filters: unknown = null,
  enabled = true,
): SearchedServerPage<Row, Summary> {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState("");
  const settled = useDebouncedValue(search);
  const caughtUp = settled === search.trim();
  const page = useServerPage<Row, Summary>({
    scope: [organizationChangeKey, settled, filters],
    limit,
    readPage: (offset, pageLimit, signal) => readPage(settled, offset, pageLimit, signal),
    enabled: enabled && caughtUp,
  });
  return { ...page, loading: page.loading || !caughtUp, search, setSearch };
}
