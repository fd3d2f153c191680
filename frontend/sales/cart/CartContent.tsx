import { ShoppingCart } from "lucide-react";
import type { ReactNode } from "react";
import { EmptyState } from "../../core/ui/EmptyState";
import { CartLinesTable } from "./CartLinesTable";
import { useCart } from "./CartProvider";

interface CartContentProps {
  /** Checkout controls and summary, shown under the lines. */
  children: ReactNode;
  /** Shown with the empty cart (the narrow sheet's "Tambah produk"). */
  emptyAction?: ReactNode;
}

/** The lines and what goes under them; "Keranjang kosong" without lines. */
export function CartContent({ children, emptyAction }: CartContentProps) {
  const { cart } = useCart();
  if (cart.length === 0) {
    return <EmptyState icon={ShoppingCart} title="Keranjang kosong" action={emptyAction} />;
  }
  return (
    <div className="flex flex-col gap-4">
      <CartLinesTable />
      {children}
    </div>
  );
}

/** "3 item dalam keranjang", or the invitation to add products. */
export function cartCountText(lines: number): string {
  return lines > 0 ? `${lines} item dalam keranjang` : "Tambahkan produk ke keranjang";
}
