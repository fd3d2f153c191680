import { Loader2 } from "lucide-react";
import { useState } from "react";
import type { Product } from "../../../core/api/products";
import { updateTransaction } from "../../../core/api/transactions";
import { localMinuteToIso } from "../../../core/format/localMinute";
import { formatRupiah } from "../../../core/format/money";
import { useProductPage } from "../../../core/paging/useProductPage";
import { ProductPager, ProductSearchField } from "../../../core/paging/ProductSearchControls";
import { Button } from "../../../core/ui/Button";
import { Card, CardContent, CardHeader, CardTitle } from "../../../core/ui/Card";
import { DialogFooter } from "../../../core/ui/Dialog";
import { Input } from "../../../core/ui/Input";
import { Label } from "../../../core/ui/Label";
import { Select } from "../../../core/ui/Select";
import { Spinner } from "../../../core/ui/Spinner";
import { failureText } from "../useListPrinting";
import { discountMember, type DiscountMode } from "./correctionDiscount";
import { addProduct, availableStock, stockAlert, type CorrectionLine } from "./correctionLines";
import type { LoadedSale } from "./useCorrectionLoad";

const SAVE_FAILED = "Perubahan transaksi belum berhasil disimpan.";

const METHODS = [
  { value: "cash", label: "Cash" },
  { value: "qris", label: "QRIS" },
  { value: "transfer_bank", label: "Transfer Bank" },
  { value: "kredit", label: "Kredit" },
];

const DISCOUNT_MODES: { value: DiscountMode; label: string }[] = [
  { value: "none", label: "Tidak ada" },
  { value: "percent", label: "Persen" },
  { value: "amount", label: "Nominal" },
  { value: "code", label: "Kode" },
];

interface CorrectionFormProps {
  loaded: LoadedSale;
  saving: boolean;
  setSaving: (saving: boolean) => void;
  onCancel: () => void;
  onSaved: () => void;
}

export function CorrectionForm({
  loaded,
  saving,
  setSaving,
  onCancel,
  onSaved,
}: CorrectionFormProps) {
  const { recorded } = loaded;
  const [lines, setLines] = useState<CorrectionLine[]>(loaded.lines);
  const [paymentMethod, setPaymentMethod] = useState(loaded.paymentMethod);
  const [discount, setDiscount] = useState(loaded.discount);
  const [time, setTime] = useState(loaded.time);
  const [saveError, setSaveError] = useState("");
  const [chosen, setChosen] = useState<Product | null>(null);
  const [quantity, setQuantity] = useState("1");
  const products = useProductPage({ enabled: true, limit: 12 });

  const options = [...products.data.filter((p) => !p.variations?.length)];
  if (chosen && !options.some((p) => p.id === chosen.id)) options.unshift(chosen);
  const wanted = Number(quantity);

  const add = () => {
    if (!chosen || !Number.isFinite(wanted) || wanted <= 0) {
      window.alert("Please select a product and enter a valid quantity");
      return;
    }
    const next = addProduct(lines, chosen, Math.floor(wanted), recorded);
    if (typeof next === "string") {
      window.alert(next);
      return;
    }
    setLines(next);
    setChosen(null);
    setQuantity("1");
  };

  const changeQuantity = (index: number, text: string) => {
    const value = Number(text);
    const line = lines[index];
    if (!line || !Number.isFinite(value) || value < 1) return;
    const available = availableStock(line, recorded);
    if (value > available) {
      window.alert(stockAlert(available));
      return;
    }
    setLines(lines.map((l, i) => (i === index ? { ...l, quantity: Math.floor(value) } : l)));
  };

  const save = async () => {
    if (lines.length === 0) {
      window.alert("Please add at least one item to the cart");
      return;
    }
    setSaving(true);
    setSaveError("");
    try {
      const body: Record<string, unknown> = {
        items: lines.map((line) => ({
          product_id: line.productId,
          quantity: line.quantity,
          ...(line.variationId !== null ? { product_variation_id: line.variationId } : {}),
        })),
        ...(paymentMethod ? { payment_method: paymentMethod } : {}),
        ...discountMember(discount),
        revision: loaded.sale.revision ?? 0,
      };
      if (time && time !== loaded.time) body.created_at = localMinuteToIso(time);
      await updateTransaction(loaded.sale.id, body);
      setSaving(false);
      onSaved();
    } catch (failure) {
      setSaving(false);
      setSaveError(failureText(failure, SAVE_FAILED));
    }
  };

  const total = lines.reduce((sum, line) => sum + line.price * line.quantity, 0);
  const methodLabel = METHODS.find((m) => m.value === paymentMethod)?.label ?? "Belum dipilih";

  return (
    <div className="flex flex-col gap-4 text-sm">
      {saveError ? (
        <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-danger">
          {saveError}
        </p>
      ) : null}
      <Card>
        <CardHeader>
          <CardTitle>Add Items</CardTitle>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <ProductSearchField {...products} />
          {products.error ? (
            <p role="alert" className="text-danger">
              Produk belum dapat dimuat. Silakan coba lagi.{" "}
              <button type="button" className="font-semibold underline" onClick={products.refresh}>
                Coba lagi
              </button>
            </p>
          ) : null}
          {products.loading ? <Spinner size="sm" label="Memuat produk" /> : null}
          <div className="flex flex-col gap-1">
            <Label>Product</Label>
            <Select
              aria-label="Product"
              placeholder="Select a product"
              disabled={products.loading}
              value={chosen ? String(chosen.id) : ""}
              onValueChange={(value) =>
                setChosen(options.find((p) => String(p.id) === value) ?? null)
              }
              options={options.map((p) => ({
                value: String(p.id),
                label: `${p.name} - ${formatRupiah(p.price)} (Stock: ${p.stock})`,
              }))}
            />
          </div>
          <ProductPager {...products} />
          <div className="flex items-end gap-2">
            <div className="flex flex-1 flex-col gap-1">
              <Label htmlFor="correction-quantity">Quantity</Label>
              <Input
                id="correction-quantity"
                type="number"
                min={1}
                required
                value={quantity}
                onChange={(event) => setQuantity(event.target.value)}
              />
            </div>
            <Button type="button" disabled={!chosen || !(wanted > 0)} onClick={add}>
              Add to Cart
            </Button>
          </div>
        </CardContent>
      </Card>

      {lines.length > 0 ? (
        <Card>
          <CardHeader>
            <CardTitle>Cart</CardTitle>
          </CardHeader>
          <CardContent className="flex flex-col gap-2">
            {lines.map((line, index) => (
              <div
                key={`${line.productId}:${line.variationId ?? ""}:${index}`}
                className="flex flex-wrap items-center gap-2 border-b pb-2"
                data-testid="correction-line"
              >
                <div className="min-w-0 flex-1">
                  <p className="font-medium">{line.name}</p>
                  <p className="text-muted-foreground tabular-nums">
                    {line.quantity} x {formatRupiah(line.price)} ={" "}
                    {formatRupiah(line.price * line.quantity)}
                  </p>
                </div>
                <Input
                  type="number"
                  min={1}
                  className="w-24"
                  aria-label={`Jumlah ${line.name}`}
                  value={line.quantity}
                  onChange={(event) => changeQuantity(index, event.target.value)}
                />
                <Button
                  variant="outline"
                  size="sm"
                  onClick={() =>
                    setLines(
                      lines.filter(
                        (l) =>
                          !(l.productId === line.productId && l.variationId === line.variationId),
                      ),
                    )
                  }
                >
                  Remove
                </Button>
              </div>
            ))}
            <p className="flex justify-between font-bold">
              <span>Total:</span>
              <span className="tabular-nums">{formatRupiah(total)}</span>
            </p>
          </CardContent>
        </Card>
      ) : null}

      <Card>
        <CardHeader>
          <CardTitle>Transaction Details</CardTitle>
        </CardHeader>
        <CardContent className="flex flex-col gap-3">
          <div className="flex flex-col gap-1">
            <Label>Metode Pembayaran</Label>
            <Select
              aria-label={`Metode Pembayaran: ${methodLabel}`}
              value={paymentMethod}
              onValueChange={setPaymentMethod}
              options={METHODS}
            />
          </div>
          <div className="flex flex-col gap-1">
            <Label>Diskon</Label>
            <div className="flex gap-2">
              <Select
                aria-label="Diskon"
                className="w-40"
                value={discount.mode}
                onValueChange={(mode) => setDiscount({ mode: mode as DiscountMode, value: "" })}
                options={DISCOUNT_MODES}
              />
              {discount.mode === "code" ? (
                <Input
                  aria-label="Kode diskon"
                  value={discount.value}
                  onChange={(event) => setDiscount({ ...discount, value: event.target.value })}
                />
              ) : discount.mode !== "none" ? (
                <Input
                  type="number"
                  min={0}
                  aria-label={discount.mode === "percent" ? "Persen diskon" : "Nominal diskon"}
                  value={discount.value}
                  onChange={(event) => setDiscount({ ...discount, value: event.target.value })}
                />
              ) : null}
            </div>
          </div>
          <div className="flex flex-col gap-1">
            <Label htmlFor="correction-time">Transaction Time (Optional)</Label>
            <Input
              id="correction-time"
              type="datetime-local"
              value={time}
              onChange={(event) => setTime(event.target.value)}
            />
            <p className="text-xs text-muted-foreground">
              Leave empty to use the current time. The backend will automatically set it if not
              provided.
            </p>
          </div>
        </CardContent>
      </Card>

      <DialogFooter>
        <Button variant="outline" disabled={saving} onClick={onCancel}>
          Cancel
        </Button>
        <Button disabled={saving || lines.length === 0} onClick={() => void save()}>
          {saving ? <Loader2 className="animate-spin" aria-hidden="true" /> : null}
          {saving ? "Processing..." : "Simpan perubahan"}
        </Button>
      </DialogFooter>
    </div>
  );
}
