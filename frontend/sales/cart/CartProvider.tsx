import { createContext, useContext, useMemo, useState, type ReactNode } from "react";
import type { Product } from "../../core/api/products";
import {
  addLine,
  changeLineQuantity,
  removeLine,
  setLineQuantity,
  type CartLine,
} from "./cartLines";

export interface CartState {
  cart: CartLine[];
  addToCart(product: Product): void;
  updateQuantity(productId: number, change: number): void;
  setQuantity(productId: number, quantity: number): void;
  removeFromCart(productId: number): void;
  clearCart(): void;
}

const CartContext = createContext<CartState | null>(null);

/** The cart of the signed-in area: it outlives the cashier screen and a store switch. */
export function CartProvider({ children }: { children: ReactNode }) {
  const [cart, setCart] = useState<CartLine[]>([]);
  const value = useMemo<CartState>(
    () => ({
      cart,
      addToCart: (product) => setCart((lines) => addLine(lines, product)),
      updateQuantity: (id, change) => setCart((lines) => changeLineQuantity(lines, id, change)),
      setQuantity: (id, quantity) => setCart((lines) => setLineQuantity(lines, id, quantity)),
      removeFromCart: (id) => setCart((lines) => removeLine(lines, id)),
      clearCart: () => setCart([]),
    }),
    [cart],
  );
  return <CartContext.Provider value={value}>{children}</CartContext.Provider>;
}

export function useCart(): CartState {
  const state = useContext(CartContext);
  if (!state) throw new Error("useCart must be used within a CartProvider");
  return state;
}
