import { Trash2 } from "lucide-react";
import { useState } from "react";
import type { Product } from "../../core/api/products";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { cn } from "../../core/ui/cn";
import { Spinner } from "../../core/ui/Spinner";
import { TableBody, TableCell, TableHead, TableHeader, TableRow } from "../../core/ui/Table";
import { ColumnResizeHandle } from "../shared/ColumnResizeHandle";
import { useResizableColumns } from "../shared/useResizableColumns";
import { PRODUCT_COLUMNS } from "./productColumns";
import { StockBadge } from "./StockBadge";

interface ProductTableProps {
  products: Product[];
  deletingId: number | null;
  onEdit: (product: Product) => void;
  onDelete: (product: Product) => void;
}

const STICKY = "sticky left-0 z-[1] bg-card transition-shadow";
const STICKY_SHADOW = "shadow-[6px_0_8px_-6px_rgb(0_0_0/0.25)]";

/** The wide layout's list; the name column stays put while the rest scrolls sideways. */
export function ProductTable({ products, deletingId, onEdit, onDelete }: ProductTableProps) {
  const { widths, startResize } = useResizableColumns(PRODUCT_COLUMNS);
  const [scrolled, setScrolled] = useState(false);
  const tableWidth = PRODUCT_COLUMNS.reduce((sum, column) => sum + (widths[column.id] ?? 0), 0);
  const sticky = cn(STICKY, scrolled && STICKY_SHADOW);

  return (
    <div
      className="relative w-full overflow-x-auto rounded-md border"
      data-testid="product-table-scroller"
      onScroll={(event) => setScrolled(event.currentTarget.scrollLeft > 1)}
    >
      <table
        className="table-fixed border-collapse text-sm"
        style={{ width: tableWidth, minWidth: "100%" }}
      >
        <colgroup>
          {PRODUCT_COLUMNS.map((column) => (
            <col key={column.id} style={{ width: widths[column.id] }} />
          ))}
        </colgroup>
        <TableHeader>
          <TableRow className="hover:bg-transparent">
            {PRODUCT_COLUMNS.map((column, index) => (
              <TableHead
                key={column.id}
                data-column={column.id}
                className={cn("relative", index === 0 && cn(sticky, "bg-muted"))}
              >
                {column.header}
                <ColumnResizeHandle onPointerDown={(event) => startResize(column.id, event)} />
              </TableHead>
            ))}
          </TableRow>
        </TableHeader>
        <TableBody>
          {products.map((product) => (
            <TableRow key={product.id}>
              <TableCell className={sticky}>
                <div className="flex min-w-0 items-center gap-2">
                  {product.photo_url ? (
                    <img
                      src={product.photo_url}
                      alt=""
                      className="size-7 shrink-0 rounded border object-cover"
                    />
                  ) : null}
                  <span className="truncate font-semibold">{product.name}</span>
                </div>
              </TableCell>
              <TableCell className="truncate text-muted-foreground">
                {product.description || "-"}
              </TableCell>
              <TableCell className="tabular-nums">{product.stock}</TableCell>
              <TableCell className="tabular-nums">{formatRupiah(product.price)}</TableCell>
              <TableCell className="tabular-nums">{formatRupiah(product.cogs)}</TableCell>
              <TableCell className="tabular-nums">{product.bundle_quantity ?? 0}</TableCell>
              <TableCell className="tabular-nums">{formatRupiah(product.bundle_price)}</TableCell>
              <TableCell>
                <StockBadge stock={product.stock} />
              </TableCell>
              <TableCell>
                <div className="flex items-center gap-1">
                  <Button variant="outline" size="sm" onClick={() => onEdit(product)}>
                    Edit
                  </Button>
                  <Button
                    variant="ghost"
                    size="icon-sm"
                    title="Hapus"
                    aria-label="Hapus"
                    className="text-danger hover:bg-danger/10"
                    disabled={deletingId === product.id}
                    onClick={() => onDelete(product)}
                  >
                    {deletingId === product.id ? (
                      <Spinner size="sm" />
                    ) : (
                      <Trash2 aria-hidden="true" />
                    )}
                  </Button>
                </div>
              </TableCell>
            </TableRow>
          ))}
        </TableBody>
      </table>
    </div>
  );
}
