const WINDOW_SIZE = 5;

/** Up to five consecutive page numbers around the current page, for the pager buttons. */
export function pageWindow(currentPage: number, pageCount: number): number[] {
  const first = Math.max(1, Math.min(currentPage - 2, pageCount - (WINDOW_SIZE - 1)));
  const last = Math.min(pageCount, first + WINDOW_SIZE - 1);
  const pages: number[] = [];
  for (let page = first; page <= last; page += 1) pages.push(page);
  return pages;
}

/** The 1-based numbers of the first and last row on a page, for "{first} - {last} dari ...". */
export function shownRows(page: number, pageSize: number, total: number) {
  return { first: (page - 1) * pageSize + 1, last: Math.min(page * pageSize, total) };
}
