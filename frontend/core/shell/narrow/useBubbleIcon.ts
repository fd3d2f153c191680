import { useEffect, useState } from "react";
import { usePrefersReducedMotion } from "../useMediaQuery";

/** The bubble slides between slots in this time. */
export const BUBBLE_SLIDE_MS = 420;
/** Its icon changes part way through the slide (0.55 of it). */
export const BUBBLE_ICON_DELAY_MS = 231;

/**
 * The slot whose icon the bubble shows: it follows the active slot after the delay, or at once
 * when the user prefers reduced motion.
 */
export function useBubbleIcon(activeSlot: number): number {
  const reduced = usePrefersReducedMotion();
  const [shown, setShown] = useState(activeSlot);

  useEffect(() => {
    if (reduced) {
      setShown(activeSlot);
      return;
    }
    const timer = window.setTimeout(() => setShown(activeSlot), BUBBLE_ICON_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [activeSlot, reduced]);

  return reduced ? activeSlot : shown;
}
