import { useCallback, useEffect, useRef, useState, type PointerEvent } from "react";
import { defaultWidths, resizedWidth, type ResizableColumn } from "./columnWidths";

interface Drag {
  column: ResizableColumn;
  startX: number;
  startWidth: number;
}

/**
 * Column widths that the user changes by dragging a header's right edge. The widths last for
 * this visit of the screen only.
 */
export function useResizableColumns(columns: readonly ResizableColumn[]) {
  const [widths, setWidths] = useState(() => defaultWidths(columns));
  const drag = useRef<Drag | null>(null);
  const stopRef = useRef<(() => void) | null>(null);

  const startResize = useCallback(
    (columnId: string, event: PointerEvent<HTMLElement>) => {
      const column = columns.find((candidate) => candidate.id === columnId);
      if (!column) return;
      event.preventDefault();
      stopRef.current?.();
      drag.current = {
        column,
        startX: event.clientX,
        startWidth: widths[columnId] ?? column.width,
      };
      const { body } = document;
      const previousCursor = body.style.cursor;
      const previousSelect = body.style.userSelect;
      body.style.cursor = "col-resize";
      body.style.userSelect = "none";

      const move = (moveEvent: globalThis.PointerEvent) => {
        const current = drag.current;
        if (!current) return;
        const width = resizedWidth(
          current.column,
          current.startWidth,
          moveEvent.clientX - current.startX,
        );
        setWidths((previous) => ({ ...previous, [current.column.id]: width }));
      };
      const stop = () => {
        drag.current = null;
        stopRef.current = null;
        body.style.cursor = previousCursor;
        body.style.userSelect = previousSelect;
        window.removeEventListener("pointermove", move);
        window.removeEventListener("pointerup", stop);
        window.removeEventListener("pointercancel", stop);
      };
      stopRef.current = stop;
      window.addEventListener("pointermove", move);
      window.addEventListener("pointerup", stop);
      window.addEventListener("pointercancel", stop);
    },
    [columns, widths],
  );

  // Leaving the screen mid-drag must not leave the page without text selection.
  useEffect(() => () => stopRef.current?.(), []);

  return { widths, startResize };
}
