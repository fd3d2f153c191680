import { describe, expect, it } from "vitest";
import { filterTopics } from "./filterTopics";
import { GUIDE_TOPICS } from "./guideContent";

const titles = (search: string) => filterTopics(GUIDE_TOPICS, search).map((topic) => topic.title);

describe("guide search", () => {
  it("lists every topic for an empty search", () => {
    expect(titles("")).toHaveLength(8);
  });

  it.each([
    ["qris", ["Menjual di Kasir"]],
    ["QRIS", ["Menjual di Kasir"]],
    ["zzz", []],
    ["printer", ["Pengaturan, tim & printer"]],
  ])("%s finds %o", (search, expected) => {
    expect(titles(search)).toEqual(expected);
  });

  it("does not look in the tips and does not trim the search", () => {
    // "penyedia" only appears in the cashier topic's tip.
    expect(titles("penyedia")).toEqual([]);
    expect(titles("printer  ")).toEqual([]);
    expect(titles("thermal dan")).toEqual(["Pengaturan, tim & printer"]);
  });
});
