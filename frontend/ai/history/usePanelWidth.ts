import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import {
  clampWidth,
  DEFAULT_WIDTH,
  maxWidth,
  MIN_WIDTH,
  readStoredWidth,
  WIDTH_KEY,
  WIDTH_STEP,
} from "./panelWidth";

function storedWidth(): number {
  try {
    return readStoredWidth(localStorage.getItem(WIDTH_KEY));
  } catch {
    return DEFAULT_WIDTH;
  }
}

function store(width: number) {
  try {
    localStorage.setItem(WIDTH_KEY, String(width));
  } catch {
    // Without storage the width lasts as long as the screen.
  }
}

/** The history panel's width on wide screens and the handlers of its separator. */
export function usePanelWidth(container: RefObject<HTMLElement | null>) {
  const [containerWidth, setContainerWidth] = useState<number | null>(null);
  const [width, setWidth] = useState(storedWidth);
  const drag = useRef<{ startX: number; startWidth: number; pointer: number } | null>(null);
  const widthRef = useRef(width);
  widthRef.current = width;
  const containerRef = useRef(containerWidth);
  containerRef.current = containerWidth;

  useEffect(() => {
    const element = container.current;
    const measure = () => setContainerWidth(element ? element.clientWidth : null);
    measure();
    window.addEventListener("resize", measure);
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(measure) : null;
    if (element) observer?.observe(element);
    return () => {
      window.removeEventListener("resize", measure);
      observer?.disconnect();
    };
  }, [container]);

  const endDrag = useCallback((restore: boolean) => {
    const active = drag.current;
    if (!active) return;
    drag.current = null;
    document.body.style.cursor = "";
    document.body.style.userSelect = "";
    if (restore) setWidth(active.startWidth);
    else store(widthRef.current);
  }, []);

  useEffect(() => {
    const move = (event: PointerEvent) => {
      const active = drag.current;
      if (!active || event.pointerId !== active.pointer) return;
      setWidth(clampWidth(active.startWidth + event.clientX - active.startX, containerRef.current));
    };
    const up = (event: PointerEvent) => {
      if (drag.current?.pointer === event.pointerId) endDrag(false);
    };
    const cancel = () => endDrag(true);
    const escape = (event: KeyboardEvent) => {
      if (event.key === "Escape") endDrag(true);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
    window.addEventListener("pointercancel", cancel);
    window.addEventListener("blur", cancel);
    window.addEventListener("keydown", escape);
    return () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
      window.removeEventListener("pointercancel", cancel);
      window.removeEventListener("blur", cancel);
      window.removeEventListener("keydown", escape);
      endDrag(true);
    };
  }, [endDrag]);

  const setAndStore = (next: number) => {
    const clamped = clampWidth(next, containerWidth);
    setWidth(clamped);
    store(clamped);
  };

  const separator = {
    role: "separator" as const,
    tabIndex: 0,
    "aria-orientation": "vertical" as const,
    "aria-label": "Ubah lebar riwayat chat",
    title: "Geser untuk mengubah lebar. Klik dua kali untuk mereset.",
    "aria-valuemin": MIN_WIDTH,
    "aria-valuemax": maxWidth(containerWidth),
    "aria-valuenow": clampWidth(width, containerWidth),
    onPointerDown: (event: React.PointerEvent) => {
      if (event.button !== 0) return;
      event.preventDefault();
      drag.current = {
        startX: event.clientX,
        startWidth: clampWidth(widthRef.current, containerWidth),
        pointer: event.pointerId,
      };
      document.body.style.cursor = "col-resize";
      document.body.style.userSelect = "none";
    },
    onKeyDown: (event: React.KeyboardEvent) => {
      const steps: Record<string, number> = {
        ArrowLeft: width - WIDTH_STEP,
        ArrowRight: width + WIDTH_STEP,
        ArrowUp: width + WIDTH_STEP,
        ArrowDown: width - WIDTH_STEP,
        Home: MIN_WIDTH,
        End: maxWidth(containerWidth),
      };
      const next = steps[event.key];
      if (next === undefined) return;
      event.preventDefault();
      setAndStore(next);
    },
    onDoubleClick: () => setAndStore(DEFAULT_WIDTH),
  };

  return { width: clampWidth(width, containerWidth), separator };
}
