import type { Row } from "../records";

/** One page of a resource's rows, or null when the resource is not the member's to list. */
export type PageReader = (offset: number, limit: number) => Promise<Row[] | null>;

const PAGE_SIZE = 100;
// Pages asked for at once: each page is a round trip to the service, and a store's history
// has hundreds of them, so waiting for each in turn made the first download crawl.
const PAGES_IN_FLIGHT = 4;

/**
 * Every row of a resource, read page by page with several pages in flight, in id order and
 * each id once (a row a sale moved from one page to the next meanwhile is not doubled).
 */
export async function readAllPages(readPage: PageReader): Promise<Row[]> {
  const byId = new Map<number, Row>();
  for (let offset = 0; ; offset += PAGE_SIZE * PAGES_IN_FLIGHT) {
    const offsets = Array.from({ length: PAGES_IN_FLIGHT }, (_, page) => offset + page * PAGE_SIZE);
    const pages = await Promise.all(offsets.map((at) => readPage(at, PAGE_SIZE)));
    let last = false;
    for (const page of pages) {
      if (page === null) return [];
      for (const row of page) byId.set(row.id, row);
      last ||= page.length < PAGE_SIZE;
    }
    if (last) return [...byId.values()].sort((a, b) => a.id - b.id);
  }
}
