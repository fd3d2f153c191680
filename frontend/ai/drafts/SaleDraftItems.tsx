import { useEffect, useState } from "react";
import { fetchProduct, type Product, type ProductVariation } from "../../core/api/products";
import { formatRupiah } from "../../core/format/money";
import { ProductSearchControls } from "../../core/paging/ProductSearchControls";
import { useProductPage, type ProductPage } from "../../core/paging/useProductPage";
import { Field } from "../../core/ui/Field";
import { Select } from "../../core/ui/Select";
import { NumberField } from "./DraftFields";
import type { SaleItem } from "./normaliseDrafts";

/** The catalogue product an item names; a newer id cancels the older read. */
function useNamedProduct(productId: number | null): Product | null {
  const [product, setProduct] = useState<Product | null>(null);
  useEffect(() => {
    setProduct(null);
    if (productId === null) return;
    const controller = new AbortController();
    fetchProduct(productId, controller.signal).then(
      (found) => {
        if (!controller.signal.aborted) setProduct(found);
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [productId]);
  return product;
}

function stockOf(variation: ProductVariation): string {
  return typeof variation.stock === "number" ? String(variation.stock) : "-";
}

function SaleItemRow({
  item,
  proposedId,
  number,
  products,
  disabled,
  onChange,
}: {
  item: SaleItem;
  /** The product id the assistant proposed for this item. */
  proposedId: number | null;
  number: number;
  products: ProductPage;
  disabled: boolean;
  onChange: (item: SaleItem) => void;
}) {
  const named = useNamedProduct(item.product_id);
  const variations = named?.variations ?? [];
  const rows = products.data.map((p) => ({ id: p.id, name: p.name }));
  const current = named?.name ?? (item.product_id !== null ? `Produk ID ${item.product_id}` : null);

  return (
    <li className="flex flex-col gap-2 rounded-md border p-3">
      <p className="text-xs text-muted-foreground">
        {`Dari sumber: ${item.name || "Nama belum terbaca"}`}
        {proposedId !== null ? ` · ID usulan ${proposedId}` : " · Belum cocok dengan katalog"}
      </p>
      {named ? (
        <p className="text-xs">
          {`Katalog: ${named.name} · `}
          {variations.length > 0
            ? "pilih SKU di bawah"
            : `${formatRupiah(named.price)} · stok ${named.stock}`}
        </p>
      ) : null}
      <Field label="Produk Tavelo">
        <Select
          // The choice stays in the placeholder, so a product outside this page still shows.
          value=""
          placeholder={current ? `${current} · cari untuk mengubah` : "Pilih produk toko"}
          options={rows.map((p) => ({ value: String(p.id), label: p.name }))}
          disabled={disabled || products.loading}
          onValueChange={(value) => {
            const picked = rows.find((p) => String(p.id) === value);
            if (picked) {
              onChange({
                ...item,
                product_id: picked.id,
                name: picked.name,
                product_variation_id: null,
              });
            }
          }}
        />
      </Field>
      {variations.length > 0 ? (
        <Field label="SKU variasi">
          <Select
            value={item.product_variation_id !== null ? String(item.product_variation_id) : ""}
            placeholder="Pilih SKU variasi"
            options={variations.map((v) => ({
              value: String(v.id),
              label: `${v.name || `SKU ${v.id}`} · ${formatRupiah(v.price)} · stok ${stockOf(v)}`,
            }))}
            disabled={disabled}
            onValueChange={(value) => onChange({ ...item, product_variation_id: Number(value) })}
          />
        </Field>
      ) : null}
      <NumberField
        label={`Jumlah item ${number}`}
        value={item.quantity}
        min={1}
        whole
        disabled={disabled}
        onChange={(quantity) => onChange({ ...item, quantity })}
      />
    </li>
  );
}

/** The sale's items, each matched to a product of the store through one searched page. */
export function SaleDraftItems({
  items,
  proposedIds,
  disabled,
  onChange,
}: {
  items: SaleItem[];
  proposedIds: (number | null)[];
  disabled: boolean;
  onChange: (items: SaleItem[]) => void;
}) {
  const products = useProductPage({ limit: 10, view: "selector" });
  return (
    <div className="flex flex-col gap-3">
      <ProductSearchControls {...products} />
      {products.error ? (
        <p role="alert" className="text-sm text-danger">
          Produk belum dapat dimuat. Coba cari lagi.
        </p>
      ) : null}
      <ol className="flex flex-col gap-3">
        {items.map((item, index) => (
          <SaleItemRow
            key={index}
            item={item}
            proposedId={proposedIds[index] ?? null}
            number={index + 1}
            products={products}
            disabled={disabled}
            onChange={(next) => onChange(items.map((old, i) => (i === index ? next : old)))}
          />
        ))}
      </ol>
    </div>
  );
}
