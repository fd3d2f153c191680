import { fixedText, requestJson } from "../http/request";

export interface PageResult<Row, Summary = Record<string, number>> {
  data: Row[];
  total: number;
  offset: number;
  limit: number;
  summary?: Summary;
}

export interface PageQuery {
  offset?: number;
  limit?: number;
  search?: string;
  view?: "catalog" | "selector";
  productId?: number;
  startDate?: string;
  endDate?: string;
  signal?: AbortSignal;
}

export const DEFAULT_PAGE_LIMIT = 30;
export const PAGE_LOAD_FAILED = "Data belum dapat dimuat. Silakan coba lagi.";

/** Search text as sent: trimmed, and left out when nothing remains. */
export function searchParam(search: string | undefined): string | undefined {
  const trimmed = search?.trim();
  return trimmed ? trimmed : undefined;
}

export function fetchPage<Row, Summary = Record<string, number>>(
  basePath: string,
  query: PageQuery = {},
): Promise<PageResult<Row, Summary>> {
  return requestJson({
    path: `${basePath}/page`,
    query: {
      offset: query.offset ?? 0,
      limit: query.limit ?? DEFAULT_PAGE_LIMIT,
      search: searchParam(query.search),
      view: query.view,
      product_id: query.productId,
      start_date: query.startDate,
      end_date: query.endDate,
    },
    signal: query.signal,
    checkSignalFirst: true,
    failure: fixedText(PAGE_LOAD_FAILED),
  });
}
