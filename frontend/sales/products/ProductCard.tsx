import type { Product } from "../../core/api/products";
import { formatRupiah } from "../../core/format/money";
import { cn } from "../../core/ui/cn";

interface ProductCardProps {
  product: Product;
  onPick(product: Product): void;
}

/** A catalogue card; without stock it is dimmed and a tap does nothing. */
export function ProductCard({ product, onPick }: ProductCardProps) {
  const soldOut = !(product.stock > 0);
  return (
    <button
      type="button"
      aria-disabled={soldOut || undefined}
      onClick={() => {
        if (!soldOut) onPick(product);
      }}
      className={cn(
        "flex min-w-0 flex-col gap-1 rounded-lg border bg-card p-3 text-left shadow-sm transition-colors",
        soldOut ? "cursor-not-allowed opacity-40" : "hover:border-primary hover:bg-muted/40",
      )}
    >
      {product.photo_url ? (
        <img
          src={product.photo_url}
          alt=""
          className="mb-1 aspect-square w-full rounded-md object-cover"
          loading="lazy"
        />
      ) : null}
      <span className="line-clamp-2 text-sm font-semibold">{product.name}</span>
      <span className="text-sm font-bold text-primary">{formatRupiah(product.price)}</span>
      <span className="text-xs text-muted-foreground">Stok: {product.stock}</span>
    </button>
  );
}
