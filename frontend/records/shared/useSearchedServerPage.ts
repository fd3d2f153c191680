import { useState } from "react";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { useDebouncedValue } from "../../core/paging/useDebouncedValue";
import { useServerPage, type ServerPage } from "../../core/paging/useServerPage";
import type { PageResult } from "../../core/api/page";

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
 */
export function useSearchedServerPage<Row, Summary>(
  limit: number,
  readPage: SearchedPageReader<Row, Summary>,
  filters: unknown = null,
): SearchedServerPage<Row, Summary> {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState("");
  const settled = useDebouncedValue(search);
  const caughtUp = settled === search.trim();
  const page = useServerPage<Row, Summary>({
    scope: [organizationChangeKey, settled, filters],
    limit,
    readPage: (offset, pageLimit, signal) => readPage(settled, offset, pageLimit, signal),
    enabled: caughtUp,
  });
  return { ...page, loading: page.loading || !caughtUp, search, setSearch };
}
