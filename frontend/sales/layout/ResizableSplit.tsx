import { useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";

const INITIAL_SHARE = 0.42;
const MIN_SHARE = 0.2;
const MAX_SHARE = 0.6;

/** The right panel's share of the row when the pointer is at `x` (clamped to 20 %–60 %). */
export function shareAt(x: number, rowLeft: number, rowWidth: number): number {
  const share = (rowWidth - (x - rowLeft)) / rowWidth;
  return Math.min(MAX_SHARE, Math.max(MIN_SHARE, share));
}

interface ResizableSplitProps {
  left: ReactNode;
  right: ReactNode;
}

/** Two panels side by side; dragging the right panel's left edge resizes it. */
export function ResizableSplit({ left, right }: ResizableSplitProps) {
  const row = useRef<HTMLDivElement>(null);
  const [share, setShare] = useState(INITIAL_SHARE);

  const startDrag = (event: ReactPointerEvent<HTMLDivElement>) => {
    const element = row.current;
    if (!element) return;
    event.preventDefault();
    const handle = event.currentTarget;
    handle.setPointerCapture(event.pointerId);
    const move = (moveEvent: PointerEvent) => {
      const rect = element.getBoundingClientRect();
      if (rect.width > 0) setShare(shareAt(moveEvent.clientX, rect.left, rect.width));
    };
    const stop = () => {
      handle.removeEventListener("pointermove", move);
      handle.removeEventListener("pointerup", stop);
      handle.removeEventListener("pointercancel", stop);
    };
    handle.addEventListener("pointermove", move);
    handle.addEventListener("pointerup", stop);
    handle.addEventListener("pointercancel", stop);
  };

  return (
    <div ref={row} className="flex w-full items-start">
      <div className="min-w-0 flex-1 pr-2">{left}</div>
      <div
        role="separator"
        aria-orientation="vertical"
        aria-valuenow={Math.round(share * 100)}
        aria-valuemin={MIN_SHARE * 100}
        aria-valuemax={MAX_SHARE * 100}
        title="Drag to resize"
        onPointerDown={startDrag}
        className="sticky top-0 flex h-[70vh] w-3 shrink-0 cursor-col-resize touch-none items-center justify-center"
      >
        <span className="h-16 w-1 rounded-full bg-border" aria-hidden="true" />
      </div>
      <div className="min-w-0 shrink-0 pl-2" style={{ width: `${share * 100}%` }}>
        {right}
      </div>
    </div>
  );
}
