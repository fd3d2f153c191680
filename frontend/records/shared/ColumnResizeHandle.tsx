import type { PointerEvent } from "react";

interface ColumnResizeHandleProps {
  onPointerDown: (event: PointerEvent<HTMLElement>) => void;
}

/** The drag handle on a header cell's right edge; the cell must be positioned. */
export function ColumnResizeHandle({ onPointerDown }: ColumnResizeHandleProps) {
  return (
    <span
      title="Drag to resize"
      aria-hidden="true"
      onPointerDown={onPointerDown}
      className="absolute inset-y-0 right-0 z-10 w-2 cursor-col-resize touch-none select-none after:absolute after:inset-y-2 after:right-0.5 after:w-px after:bg-border hover:after:bg-primary"
    />
  );
}
