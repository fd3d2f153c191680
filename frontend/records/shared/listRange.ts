import { shownRows } from "../../core/paging/pageWindow";

/** "{first} - {last} data dari {total} {noun}" for the page shown, or "" when there are no rows. */
export function listRangeText(page: number, pageSize: number, total: number, noun: string): string {
  if (total <= 0 || pageSize <= 0) return "";
  const { first, last } = shownRows(page, pageSize, total);
  return `${first} - ${last} data dari ${total} ${noun}`;
}
