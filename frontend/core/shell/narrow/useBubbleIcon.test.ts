import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BUBBLE_ICON_DELAY_MS, useBubbleIcon } from "./useBubbleIcon";

function preferReducedMotion(reduce: boolean) {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: reduce && query === "(prefers-reduced-motion: reduce)",
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  }));
}

describe("bubble icon", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("changes 0.55 of the way through the slide", () => {
    preferReducedMotion(false);
    const { result, rerender } = renderHook(({ slot }) => useBubbleIcon(slot), {
      initialProps: { slot: 0 },
    });
    rerender({ slot: 3 });
    act(() => void vi.advanceTimersByTime(BUBBLE_ICON_DELAY_MS - 1));
    expect(result.current).toBe(0);
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current).toBe(3);
    expect(BUBBLE_ICON_DELAY_MS).toBe(Math.round(420 * 0.55));
  });

  it("changes at once when the user prefers reduced motion", () => {
    preferReducedMotion(true);
    const { result, rerender } = renderHook(({ slot }) => useBubbleIcon(slot), {
      initialProps: { slot: 1 },
    });
    rerender({ slot: 4 });
    expect(result.current).toBe(4);
  });
});
