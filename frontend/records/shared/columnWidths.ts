export interface ResizableColumn {
  id: string;
  header: string;
  min: number;
  max: number;
  width: number;
}

/** The width after dragging a column's edge by `deltaX` pixels, kept within its bounds. */
export function resizedWidth(column: ResizableColumn, startWidth: number, deltaX: number): number {
  return Math.min(column.max, Math.max(column.min, startWidth + deltaX));
}

export function defaultWidths(columns: readonly ResizableColumn[]): Record<string, number> {
  return Object.fromEntries(columns.map((column) => [column.id, column.width]));
}
