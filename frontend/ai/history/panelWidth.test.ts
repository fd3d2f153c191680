import { describe, expect, it } from "vitest";
import { clampWidth, maxWidth, readStoredWidth } from "./panelWidth";

describe("history panel width", () => {
  it.each([
    ["a stored width in range", "300", 300],
    ["the lowest", "192", 192],
    ["the highest", "420", 420],
    ["too wide", "500", 224],
    ["too narrow", "100", 224],
    ["not a number", "lebar", 224],
    ["empty", "", 224],
    ["nothing stored", null, 224],
  ])("uses %s", (_name, stored, expected) => {
    expect(readStoredWidth(stored)).toBe(expected);
  });

  it.each([
    ["a 600 pixel container", 600, 400, 280],
    ["a wide container", 1400, 500, 420],
    ["an unknown container", null, 500, 420],
    ["a container too small for the chat", 400, 300, 192],
    ["a width below the minimum", 1400, 50, 192],
  ])("clamps in %s", (_name, container, width, expected) => {
    expect(clampWidth(width, container)).toBe(expected);
  });

  it("recomputes the maximum from the container", () => {
    expect(maxWidth(600)).toBe(280);
    expect(maxWidth(null)).toBe(420);
  });
});
