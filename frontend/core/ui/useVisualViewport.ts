import { useEffect, useState } from "react";

export interface ViewportBox {
  /** Offset of the visible area from the top of the layout viewport, in CSS pixels. */
  top: number;
  height: number;
  /** Height of the layout viewport, to place things against the visible area's bottom. */
  layoutHeight: number;
}

function readViewport(): ViewportBox {
  const layoutHeight = window.innerHeight;
  const visual = window.visualViewport;
  if (!visual) return { top: 0, height: layoutHeight, layoutHeight };
  return { top: visual.offsetTop, height: visual.height, layoutHeight };
}

/**
 * The visible part of the page. An on-screen keyboard shrinks it without resizing the layout
 * viewport, so full-screen panels follow this box instead of 100vh to keep their buttons visible.
 */
export function useVisualViewport(active = true): ViewportBox {
  const [box, setBox] = useState<ViewportBox>(readViewport);

  useEffect(() => {
    if (!active) return;
    const update = () => setBox(readViewport());
    update();
    const visual = window.visualViewport;
    visual?.addEventListener("resize", update);
    visual?.addEventListener("scroll", update);
    window.addEventListener("resize", update);
    return () => {
      visual?.removeEventListener("resize", update);
      visual?.removeEventListener("scroll", update);
      window.removeEventListener("resize", update);
    };
  }, [active]);

  return box;
}
