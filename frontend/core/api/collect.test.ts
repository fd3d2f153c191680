import { describe, expect, it, vi } from "vitest";
import { collectAll, collectAllPaged } from "./collect";

const TOO_LARGE = "Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.";

const rows = (count: number, from = 0) => Array.from({ length: count }, (_, i) => from + i);

/** A data set of `size` rows read in plain chunks. */
function arrayReader(size: number) {
  return vi.fn(async (offset: number, limit: number) =>
    rows(Math.max(0, Math.min(limit, size - offset)), offset),
  );
}

function pageReader(size: number, reportedTotal = size) {
  return vi.fn(async (offset: number, limit: number) => ({
    data: rows(Math.max(0, Math.min(limit, size - offset)), offset),
    total: reportedTotal,
    offset,
    limit,
  }));
}

describe("collectAll", () => {
  it.each([
    ["empty", 0, 1],
    ["fewer than a chunk", 42, 1],
    ["exactly one chunk reads a second, empty one", 100, 2],
    ["several chunks", 250, 3],
    ["exactly the cap", 100_000, 1001],
  ])("%s", async (_name, size, reads) => {
    const read = arrayReader(size);
    expect(await collectAll(read)).toEqual(rows(size));
    expect(read).toHaveBeenCalledTimes(reads);
    expect(read.mock.calls.every(([, limit]) => limit === 100)).toBe(true);
  });

  it.each([
    ["one row past the cap", arrayReader(100_001)],
    ["a chunk larger than asked for", vi.fn(async () => rows(101))],
  ])("fails when %s", async (_name, read) => {
    await expect(collectAll(read)).rejects.toThrow(TOO_LARGE);
  });
});

describe("collectAllPaged", () => {
  it.each([
    ["empty", 0, 1],
    ["stops when total is reached", 100, 1],
    ["several pages", 230, 3],
  ])("%s", async (_name, size, reads) => {
    const read = pageReader(size);
    expect(await collectAllPaged(read)).toEqual(rows(size));
    expect(read).toHaveBeenCalledTimes(reads);
  });

  it("fails at once when the first page reports more rows than the cap", async () => {
    const read = pageReader(10, 100_001);
    await expect(collectAllPaged(read)).rejects.toThrow(TOO_LARGE);
    expect(read).toHaveBeenCalledTimes(1);
  });

  it("stops on a short page even when total promised more", async () => {
    expect(await collectAllPaged(pageReader(150, 400))).toEqual(rows(150));
  });
});

describe("collector progress", () => {
  it.each([
    ["collectAll", (report: (n: number) => void) => collectAll(arrayReader(250), report)],
    ["collectAllPaged", (report: (n: number) => void) => collectAllPaged(pageReader(250), report)],
  ])("%s reports the rows read after every chunk", async (_name, collect) => {
    const seen: number[] = [];
    await collect((count) => seen.push(count));
    expect(seen).toEqual([100, 200, 250]);
  });
});
