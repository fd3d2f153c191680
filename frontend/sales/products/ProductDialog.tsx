import { useState } from "react";
import type { Product } from "../../core/api/products";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { hasBundle } from "../../core/pricing/pricing";

interface ProductDialogProps {
  product: Product | null;
  onClose(): void;
  onAdd(product: Product, quantity: number): void;
}

/** The narrow layout's product view: details and a quantity to put into the cart. */
export function ProductDialog({ product, onClose, onAdd }: ProductDialogProps) {
  return (
    <Dialog open={product !== null} onOpenChange={(open) => !open && onClose()}>
      {product ? <ProductDialogBody product={product} onAdd={onAdd} /> : null}
    </Dialog>
  );
}

function ProductDialogBody({
  product,
  onAdd,
}: {
  product: Product;
  onAdd: ProductDialogProps["onAdd"];
}) {
  const [quantityText, setQuantityText] = useState("1");
  const quantity = Number(quantityText);
  const valid = Number.isInteger(quantity) && quantity >= 1 && quantity <= product.stock;
  const bundled = hasBundle(product);
  return (
    <DialogContent closeLabel="Tutup" aria-describedby={undefined}>
      <DialogHeader>
        <DialogTitle>{product.name}</DialogTitle>
      </DialogHeader>
      {product.photo_url ? (
        <img src={product.photo_url} alt="" className="max-h-48 w-full rounded-md object-cover" />
      ) : null}
      {product.description ? (
        <p className="text-sm text-muted-foreground">{product.description}</p>
      ) : null}
      <dl className="grid grid-cols-2 gap-2 text-sm">
        <dt className="text-muted-foreground">Harga</dt>
        <dd className="text-right font-semibold">{formatRupiah(product.price)}</dd>
        <dt className="text-muted-foreground">Stok</dt>
        <dd className="text-right font-semibold">{product.stock}</dd>
      </dl>
      {bundled ? (
        <p className="rounded-md bg-muted px-3 py-2 text-sm">
          {`Bundle: ${product.bundle_quantity} pcs ${formatRupiah(product.bundle_price)} per pcs`}
        </p>
      ) : null}
      <Field label="Jumlah">
        <Input
          type="number"
          inputMode="numeric"
          min={1}
          max={product.stock}
          step={1}
          value={quantityText}
          onChange={(event) => setQuantityText(event.target.value)}
        />
      </Field>
      <Button disabled={!valid} onClick={() => onAdd(product, quantity)}>
        Tambah ke Keranjang
      </Button>
    </DialogContent>
  );
}
