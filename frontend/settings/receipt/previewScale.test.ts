import { describe, expect, it } from "vitest";
import { previewScale } from "./previewScale";

describe("previewScale", () => {
  it.each([
    { paper: 58, available: 500, width: 219.21, ratio: 1 },
    { paper: 80, available: 500, width: 302.36, ratio: 1 },
    { paper: 80, available: 151.18, width: 302.36, ratio: 0.5 },
    { paper: 58, available: 200, width: 219.21, ratio: 0.9124 },
    { paper: 80, available: null, width: 302.36, ratio: 1 },
  ] as const)("$paper mm in $available px", ({ paper, available, width, ratio }) => {
    const scale = previewScale(paper, available);
    expect(scale.frameWidth).toBeCloseTo(width, 2);
    expect(scale.ratio).toBeCloseTo(ratio, 4);
    expect(scale.boxHeight).toBeCloseTo(540 * scale.ratio, 6);
  });
});
