import { Minus, Plus, Trash2 } from "lucide-react";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { cn } from "../../core/ui/cn";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "../../core/ui/Table";
import { bundleNote, linePrice } from "../../core/pricing/pricing";
import { useCart } from "./CartProvider";
import type { CartLine } from "./cartLines";

// Narrow enough for the 20 % cart panel and a 360 px phone without sideways scrolling.
const TIGHT = "px-1.5";
const HEAD = "px-1.5 whitespace-normal";
const STEP = "size-7";

/** The cart's lines with a quantity stepper (1 to the stock) and a remove button each. */
export function CartLinesTable() {
  const { cart } = useCart();
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead className={HEAD}>Nama Barang</TableHead>
          <TableHead className={HEAD}>Pembelian</TableHead>
          <TableHead className={cn(HEAD, "text-right")}>Total Harga</TableHead>
          <TableHead className={cn(HEAD, "text-right")}>Aksi</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {cart.map((line) => (
          <CartLineRow key={line.product_id} line={line} />
        ))}
      </TableBody>
    </Table>
  );
}

function CartLineRow({ line }: { line: CartLine }) {
  const { setQuantity, removeFromCart } = useCart();
  const { product, quantity } = line;
  const note = bundleNote(product, quantity);
  return (
    <TableRow>
      <TableCell className={cn(TIGHT, "break-words")}>
        <p className="font-semibold">{product.name}</p>
        {note ? <p className="text-xs text-primary">{note}</p> : null}
      </TableCell>
      <TableCell className={TIGHT}>
        <div className="flex items-center gap-1">
          <Button
            variant="outline"
            size="icon-sm"
            className={STEP}
            aria-label={`Kurangi ${product.name}`}
            disabled={quantity <= 1}
            onClick={() => setQuantity(line.product_id, quantity - 1)}
          >
            <Minus aria-hidden="true" />
          </Button>
          <input
            type="number"
            aria-label={`Jumlah ${product.name}`}
            min={1}
            max={product.stock}
            value={quantity}
            onChange={(event) => {
              const next = Number(event.target.value);
              if (Number.isInteger(next) && next >= 1) setQuantity(line.product_id, next);
            }}
            className="h-7 w-9 rounded-md border border-input bg-card text-center text-sm tabular-nums"
          />
          <Button
            variant="outline"
            size="icon-sm"
            className={STEP}
            aria-label={`Tambah ${product.name}`}
            disabled={quantity >= product.stock}
            onClick={() => setQuantity(line.product_id, quantity + 1)}
          >
            <Plus aria-hidden="true" />
          </Button>
        </div>
      </TableCell>
      <TableCell className={cn(TIGHT, "whitespace-nowrap text-right font-semibold tabular-nums")}>
        {formatRupiah(linePrice(product, quantity))}
      </TableCell>
      <TableCell className={cn(TIGHT, "text-right")}>
        <Button
          variant="ghost"
          size="icon-sm"
          className={STEP}
          aria-label={`Hapus ${product.name}`}
          onClick={() => removeFromCart(line.product_id)}
        >
          <Trash2 aria-hidden="true" />
        </Button>
      </TableCell>
    </TableRow>
  );
}
