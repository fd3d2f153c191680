import type { ReactNode } from "react";
import { TableBody, TableHead, TableHeader, TableRow } from "../../core/ui/Table";
import type { ResizableColumn } from "./columnWidths";
import { ColumnResizeHandle } from "./ColumnResizeHandle";
import { useResizableColumns } from "./useResizableColumns";

interface ResizableTableProps {
  columns: readonly ResizableColumn[];
  /** The body rows, one cell per column in the same order. */
  children: ReactNode;
}

/** A wide layout's list whose column widths the user drags; it scrolls sideways when wider. */
export function ResizableTable({ columns, children }: ResizableTableProps) {
  const { widths, startResize } = useResizableColumns(columns);
  const tableWidth = columns.reduce((sum, column) => sum + (widths[column.id] ?? 0), 0);
  return (
    <div className="relative w-full overflow-x-auto rounded-md border">
      <table
        className="table-fixed border-collapse text-sm"
        style={{ width: tableWidth, minWidth: "100%" }}
      >
        <colgroup>
          {columns.map((column) => (
            <col key={column.id} style={{ width: widths[column.id] }} />
          ))}
        </colgroup>
        <TableHeader>
          <TableRow className="hover:bg-transparent">
            {columns.map((column) => (
              <TableHead key={column.id} data-column={column.id} className="relative">
                {column.header}
                <ColumnResizeHandle onPointerDown={(event) => startResize(column.id, event)} />
              </TableHead>
            ))}
          </TableRow>
        </TableHeader>
        <TableBody>{children}</TableBody>
      </table>
    </div>
  );
}
