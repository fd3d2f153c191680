import { describe, expect, it } from "vitest";
import type { Row } from "../records";
import { readAllPages } from "./downloadPages";

// A resource of `count` rows with ids 1..count, listed newest first as the service does.
function listing(count: number) {
  const asked: number[] = [];
  const rows: Row[] = Array.from({ length: count }, (_, index) => ({ id: count - index }));
  const readPage = async (offset: number, limit: number) => {
    asked.push(offset);
    return rows.slice(offset, offset + limit);
  };
  return { asked, readPage };
}

describe("readAllPages", () => {
  it.each([
    { count: 0, pages: 4 },
    { count: 99, pages: 4 },
    { count: 100, pages: 4 },
    { count: 400, pages: 8 },
    { count: 401, pages: 8 },
    { count: 2150, pages: 24 },
  ])(
    "reads all $count rows once, in id order, in $pages page requests",
    async ({ count, pages }) => {
      const { asked, readPage } = listing(count);
      const rows = await readAllPages(readPage);
      expect(rows.map((row) => row.id)).toEqual(
        Array.from({ length: count }, (_, index) => index + 1),
      );
      expect(asked.length).toBe(pages);
    },
  );

  it("keeps one copy of a row that a new sale pushed onto the next page meanwhile", async () => {
    const readPage = async (offset: number) =>
      offset === 0
        ? Array.from({ length: 100 }, (_, index) => ({ id: 300 - index }))
        : offset === 100
          ? Array.from({ length: 100 }, (_, index) => ({ id: 201 - index }))
          : offset === 200
            ? [{ id: 101 }, { id: 100 }]
            : [];
    const ids = (await readAllPages(readPage)).map((row) => row.id);
    expect(ids.length).toBe(new Set(ids).size);
    expect(ids[0]).toBe(100);
    expect(ids.at(-1)).toBe(300);
  });

  it("answers no rows when the resource is not the member's to list", async () => {
    expect(await readAllPages(async () => null)).toEqual([]);
  });

  it("passes on a page's failure", async () => {
    const readPage = async (offset: number) => {
      if (offset === 200) throw new Error("Data transactions belum dapat diunduh (500).");
      return Array.from({ length: 100 }, (_, index) => ({ id: offset + index + 1 }));
    };
    await expect(readAllPages(readPage)).rejects.toThrow(
      "Data transactions belum dapat diunduh (500).",
    );
  });
});
