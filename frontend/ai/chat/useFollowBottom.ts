import { useCallback, useEffect, useMemo, useRef, type RefObject } from "react";

/** Within this distance of the bottom the view keeps following new text. */
export const FOLLOW_DISTANCE_PX = 80;

function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    const scrolls = overflowY === "auto" || overflowY === "scroll";
    if (scrolls && parent.scrollHeight > parent.clientHeight) return parent;
  }
  return null;
}

/** How far the end marker lies below the visible part of whatever scrolls it. */
function distanceBelowView(marker: HTMLElement): number {
  const parent = scrollParent(marker);
  const viewBottom = parent ? parent.getBoundingClientRect().bottom : window.innerHeight;
  return marker.getBoundingClientRect().bottom - viewBottom;
}

/**
 * Keeps the conversation scrolled to `marker` (an element at its end) while the reader stays
 * near the bottom; scrolling further up stops the following until `restart`.
 */
export function useFollowBottom(marker: RefObject<HTMLElement | null>) {
  const following = useRef(true);

  useEffect(() => {
    // Scroll events do not bubble; capturing sees the page and every scrolling box.
    const onScroll = () => {
      if (marker.current)
        following.current = distanceBelowView(marker.current) <= FOLLOW_DISTANCE_PX;
    };
    document.addEventListener("scroll", onScroll, { capture: true, passive: true });
    return () => document.removeEventListener("scroll", onScroll, { capture: true });
  }, [marker]);

  const restart = useCallback(() => {
    following.current = true;
  }, []);

  const keepUp = useCallback(() => {
    if (following.current) marker.current?.scrollIntoView?.({ block: "end" });
  }, [marker]);

  return useMemo(() => ({ restart, keepUp }), [restart, keepUp]);
}
