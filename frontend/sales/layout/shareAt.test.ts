import { describe, expect, it } from "vitest";
import { shareAt } from "./ResizableSplit";

describe("cart panel share while dragging", () => {
  it.each([
    [600, 0.5],
    [100, 0.6],
    [1050, 0.2],
    [700, 0.4],
  ])("pointer at %i in a row from 100 to 1100 gives %f", (x, share) => {
    expect(shareAt(x, 100, 1000)).toBeCloseTo(share, 10);
  });
});
