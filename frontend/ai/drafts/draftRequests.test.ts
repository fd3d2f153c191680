import { describe, expect, it } from "vitest";
import { sourceTotalDiffers } from "./draftRequests";

describe("sourceTotalDiffers", () => {
  it.each([
    ["the same total", 30000, 30000, false],
    ["a difference of exactly 0.01", 30000.01, 30000, false],
    ["a difference of exactly 0.01 that floating point reads as more", 1.01, 1, false],
    ["a difference of 0.02", 30000.02, 30000, true],
    ["a lower catalogue total", 30000, 25000, true],
    ["an unread source total", null, 30000, false],
  ])("%s", (_case, source, catalogue, expected) => {
    expect(sourceTotalDiffers(source, catalogue)).toBe(expected);
  });
});
