import { ProductPager, ProductSearchField } from "../../core/paging/ProductSearchControls";
import { useProductPage } from "../../core/paging/useProductPage";
import { Field } from "../../core/ui/Field";
import { Select } from "../../core/ui/Select";
import { Spinner } from "../../core/ui/Spinner";
import type { ChosenProduct } from "./discountForm";

const PRODUCTS_NOT_LOADED = "Produk belum dapat dimuat. Silakan coba lagi.";

interface DiscountProductFieldProps {
  /** Pages are read only while this holds. */
  enabled: boolean;
  chosen: ChosenProduct | null;
  onChoose: (product: ChosenProduct) => void;
}

/** The product of a per-item discount, searched and paged; the chosen one always stays listed. */
export function DiscountProductField({ enabled, chosen, onChoose }: DiscountProductFieldProps) {
  const products = useProductPage({ enabled, limit: 12, view: "selector" });
  const rows = products.data.map((product) => ({ id: product.id, name: product.name }));
  const options = [
    ...(chosen && !rows.some((row) => row.id === chosen.id) ? [chosen] : []),
    ...rows,
  ].map((product) => ({ value: String(product.id), label: product.name }));

  return (
    <div className="flex flex-col gap-2">
      <ProductSearchField search={products.search} setSearch={products.setSearch} />
      {products.error ? (
        <p role="alert" className="text-sm text-danger">
          {PRODUCTS_NOT_LOADED}{" "}
          <button
            type="button"
            className="font-semibold underline underline-offset-4"
            onClick={products.refresh}
          >
            Coba lagi
          </button>
        </p>
      ) : null}
      {products.loading ? <Spinner size="sm" label="Memuat produk" /> : null}
      <Field label="Produk">
        <Select
          value={chosen ? String(chosen.id) : ""}
          placeholder="Pilih produk"
          options={options}
          disabled={products.loading}
          onValueChange={(value) => {
            const picked = [chosen, ...rows].find((row) => row && String(row.id) === value);
            if (picked) onChoose(picked);
          }}
        />
      </Field>
      <ProductPager
        currentPage={products.currentPage}
        totalPages={products.totalPages}
        total={products.total}
        loading={products.loading}
        setCurrentPage={products.setCurrentPage}
      />
    </div>
  );
}
