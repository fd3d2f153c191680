import type { PageResult } from "./page";

// Reports and exports read every matching row, in chunks, up to a hard cap, so that an
// unbounded period fails early instead of exhausting the page.

export const COLLECT_CHUNK = 100;
export const COLLECT_CAP = 100_000;
const REPORT_TOO_LARGE = "Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.";

/** Called with the number of rows read so far, after every chunk. */
export type CollectProgress = (rowsRead: number) => void;

export async function collectAll<Row>(
  read: (offset: number, limit: number) => Promise<Row[]>,
  onProgress?: CollectProgress,
): Promise<Row[]> {
  const rows: Row[] = [];
  for (let offset = 0; offset <= COLLECT_CAP; offset += COLLECT_CHUNK) {
    const chunk = await read(offset, COLLECT_CHUNK);
    if (chunk.length > COLLECT_CHUNK || rows.length + chunk.length > COLLECT_CAP) {
      throw new Error(REPORT_TOO_LARGE);
    }
    rows.push(...chunk);
    onProgress?.(rows.length);
    if (chunk.length < COLLECT_CHUNK) return rows;
  }
  throw new Error(REPORT_TOO_LARGE);
}

export async function collectAllPaged<Row>(
  read: (offset: number, limit: number) => Promise<PageResult<Row, unknown>>,
  onProgress?: CollectProgress,
): Promise<Row[]> {
  const rows: Row[] = [];
  for (let offset = 0; offset <= COLLECT_CAP; offset += COLLECT_CHUNK) {
    const page = await read(offset, COLLECT_CHUNK);
    if (page.total > COLLECT_CAP || page.data.length > COLLECT_CHUNK) {
      throw new Error(REPORT_TOO_LARGE);
    }
    rows.push(...page.data);
    onProgress?.(rows.length);
    if (rows.length >= page.total || page.data.length < COLLECT_CHUNK) return rows;
  }
  throw new Error(REPORT_TOO_LARGE);
}
