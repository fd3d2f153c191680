import { act, render } from "@testing-library/react";
import { useEffect, useRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useFollowBottom } from "./useFollowBottom";

// The page scrolls the conversation; the end marker's distance below the window's bottom edge
// is what the reader's scrolling changes.
function Conversation({ text, restartKey }: { text: string; restartKey: number }) {
  const marker = useRef<HTMLDivElement>(null);
  const follow = useFollowBottom(marker);
  useEffect(() => follow.restart(), [restartKey, follow]);
  useEffect(() => follow.keepUp(), [text, follow]);
  return (
    <div>
      <p>{text}</p>
      <div ref={marker} data-testid="end" />
    </div>
  );
}

function placeEnd(marker: HTMLElement, pixelsBelowView: number) {
  marker.getBoundingClientRect = () =>
    ({ bottom: window.innerHeight + pixelsBelowView }) as DOMRect;
  act(() => {
    document.dispatchEvent(new Event("scroll"));
  });
}

describe("useFollowBottom", () => {
  const scrolled = vi.fn();
  afterEach(() => scrolled.mockReset());

  it("follows near the bottom, stops when the reader scrolls up, and starts again on restart", () => {
    const view = render(<Conversation text="a" restartKey={0} />);
    const marker = view.getByTestId("end");
    marker.scrollIntoView = scrolled;
    const steps: [string, number | null, number, boolean][] = [
      // [new text, end's distance below the view after the reader scrolled (null: no scroll), restart, followed]
      ["b", null, 0, true],
      ["c", 80, 0, true],
      ["d", 81, 0, false],
      ["e", 400, 0, false],
      ["f", null, 1, true],
      ["g", 30, 1, true],
      ["h", 200, 1, false],
    ];
    for (const [text, distance, restartKey, followed] of steps) {
      scrolled.mockReset();
      if (distance !== null) placeEnd(marker, distance);
      view.rerender(<Conversation text={text} restartKey={restartKey} />);
      expect(scrolled.mock.calls.length > 0, `text ${text}`).toBe(followed);
    }
  });
});
