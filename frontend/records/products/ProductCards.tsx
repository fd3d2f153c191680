import type { KeyboardEvent } from "react";
import type { Product } from "../../core/api/products";
import { formatRupiah } from "../../core/format/money";
import { Card } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";
import { stockStatus } from "./stockStatus";

const STATUS_TEXT_TONE = {
  danger: "text-danger",
  warning: "text-warning",
  success: "text-success",
} as const;

export function productCardLine(product: Product): string {
  const base = `${product.stock} stok · ${formatRupiah(product.price)}`;
  const hasCogs = product.cogs !== null && product.cogs !== undefined;
  return hasCogs ? `${base} · ${formatRupiah(product.cogs)} HPP` : base;
}

interface ProductCardsProps {
  products: Product[];
  onEdit: (product: Product) => void;
}

/** The narrow layout's list: one card per product that opens it for editing. */
export function ProductCards({ products, onEdit }: ProductCardsProps) {
  return (
    <ul className="flex flex-col gap-2">
      {products.map((product) => {
        const status = stockStatus(product.stock);
        const openOnKey = (event: KeyboardEvent) => {
          if (event.key !== "Enter" && event.key !== " ") return;
          event.preventDefault();
          onEdit(product);
        };
        return (
          <li key={product.id}>
            <Card
              role="button"
              tabIndex={0}
              aria-label={`Edit ${product.name}`}
              onClick={() => onEdit(product)}
              onKeyDown={openOnKey}
              className="flex cursor-pointer items-center gap-3 p-3 transition-colors hover:bg-muted/40 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            >
              {product.photo_url ? (
                <img
                  src={product.photo_url}
                  alt=""
                  className="size-12 shrink-0 rounded-md border object-cover"
                />
              ) : null}
              <div className="min-w-0 flex-1">
                <div className="flex items-baseline justify-between gap-2">
                  <p className="truncate font-semibold">{product.name}</p>
                  <span
                    className={cn("shrink-0 text-xs font-semibold", STATUS_TEXT_TONE[status.tone])}
                  >
                    {status.text}
                  </span>
                </div>
                <p className="mt-0.5 truncate text-sm text-muted-foreground tabular-nums">
                  {productCardLine(product)}
                </p>
              </div>
            </Card>
          </li>
        );
      })}
    </ul>
  );
}
