import { ShoppingCart } from "lucide-react";
import { useState } from "react";
import type { Product } from "../core/api/products";
import { useOrganization } from "../core/organization/OrganizationProvider";
import { useProductPage } from "../core/paging/useProductPage";
import { PageHeading } from "../core/shell/PageHeading";
import { useWideLayout } from "../core/shell/useMediaQuery";
import { Button } from "../core/ui/Button";
import { Card } from "../core/ui/Card";
import { Sheet, SheetContent } from "../core/ui/Sheet";
import { CartContent, cartCountText } from "./cart/CartContent";
import { useCart } from "./cart/CartProvider";
import { CheckoutControls } from "./checkout/CheckoutControls";
import { CheckoutSummary } from "./checkout/CheckoutSummary";
import { SuccessDialog } from "./checkout/SuccessDialog";
import { CHECK_CODE_FIRST, useCheckout } from "./checkout/useCheckout";
import { DiscountDialog } from "./discount/DiscountDialog";
import { useDiscountState } from "./discount/useDiscountState";
import { ResizableSplit } from "./layout/ResizableSplit";
import { cartSubtotal, cartTotal, discountAmount } from "../core/pricing/pricing";
import { ProductDialog } from "./products/ProductDialog";
import { ProductPanel } from "./products/ProductPanel";

/** The cashier: pick products into the cart, set a discount and record the sale. */
export function KasirPage() {
  const wide = useWideLayout();
  const { cart, addToCart, setQuantity } = useCart();
  const { currentOrganization } = useOrganization();
  const [pageSize, setPageSize] = useState(12);
  const products = useProductPage({ limit: pageSize });
  const discount = useDiscountState();
  const [discountOpen, setDiscountOpen] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [picked, setPicked] = useState<Product | null>(null);
  const checkout = useCheckout({
    discount,
    openDiscountDialog: () => setDiscountOpen(true),
    onSold: () => {
      setSheetOpen(false);
      products.refresh();
    },
  });

  const subtotal = cartSubtotal(cart);
  const amount = discountAmount(cart, discount.choice);
  const total = cartTotal(cart, discount.choice);
  const quantityInCart = (id: number) => cart.find((line) => line.product_id === id)?.quantity ?? 0;

  const addOne = (product: Product) => {
    const previous = quantityInCart(product.id);
    addToCart(product);
    setQuantity(product.id, previous + 1);
  };
  // The dialog's quantity joins what is already in the cart, never beyond the stock.
  const addChosen = (product: Product, quantity: number) => {
    const line = cart.find((candidate) => candidate.product_id === product.id);
    const stock = line?.product.stock ?? product.stock;
    addToCart(product);
    setQuantity(product.id, Math.min(stock, (line?.quantity ?? 0) + quantity));
    setPicked(null);
  };

  const cartBody = (
    <CartContent
      emptyAction={
        wide ? undefined : (
          <Button variant="outline" onClick={() => setSheetOpen(false)}>
            Tambah produk
          </Button>
        )
      }
    >
      <CheckoutControls checkout={checkout} onOpenDiscount={() => setDiscountOpen(true)} />
      <CheckoutSummary
        checkout={checkout}
        subtotal={subtotal}
        discount={discount.choice}
        discountAmount={amount}
        total={total}
        cartEmpty={cart.length === 0}
      />
    </CartContent>
  );

  const productPanel = (
    <ProductPanel
      products={products}
      pageSize={pageSize}
      setPageSize={setPageSize}
      wide={wide}
      onPick={wide ? addOne : setPicked}
    />
  );

  return (
    <>
      <PageHeading title="Kasir" description="Sistem point of sale untuk transaksi penjualan" />
      {wide ? (
        <ResizableSplit
          left={productPanel}
          right={
            <Card className="flex flex-col gap-4 p-4">
              <div>
                <h2 className="text-lg font-bold">Keranjang</h2>
                <p className="text-sm text-muted-foreground">{cartCountText(cart.length)}</p>
              </div>
              {cartBody}
            </Card>
          }
        />
      ) : (
        <div className="flex flex-col gap-4 pb-4">
          {productPanel}
          {cart.length > 0 ? (
            <Button
              size="lg"
              className="sticky bottom-2 shadow-lg"
              onClick={() => setSheetOpen(true)}
            >
              <ShoppingCart aria-hidden="true" />
              {`Lanjut Pembayaran (${cart.length})`}
            </Button>
          ) : null}
          <Sheet open={sheetOpen} onOpenChange={setSheetOpen}>
            <SheetContent
              title="Keranjang"
              description={cartCountText(cart.length)}
              closeLabel="Tutup keranjang"
            >
              {cartBody}
            </SheetContent>
          </Sheet>
          <ProductDialog product={picked} onClose={() => setPicked(null)} onAdd={addChosen} />
        </div>
      )}
      <DiscountDialog
        open={discountOpen}
        onOpenChange={setDiscountOpen}
        discount={discount}
        subtotal={subtotal}
        amount={amount}
        notice={checkout.error === CHECK_CODE_FIRST ? checkout.error : ""}
      />
      <SuccessDialog
        sale={checkout.lastSale}
        store={currentOrganization}
        isCurrentStore={checkout.isSaleStoreCurrent}
        onClose={checkout.dismissSale}
      />
    </>
  );
}
