import { describe, expect, it } from "vitest";
import { pageWindow } from "./pageWindow";

describe("pageWindow", () => {
  it.each([
    [1, 3, [1, 2, 3]],
    [10, 10, [6, 7, 8, 9, 10]],
    [1, 10, [1, 2, 3, 4, 5]],
    [5, 10, [3, 4, 5, 6, 7]],
    [2, 10, [1, 2, 3, 4, 5]],
    [9, 10, [6, 7, 8, 9, 10]],
    [1, 1, [1]],
    [1, 0, []],
  ])("page %i of %i", (current, count, expected) => {
    expect(pageWindow(current, count)).toEqual(expected);
  });
});
