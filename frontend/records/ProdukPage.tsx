import { Plus } from "lucide-react";
import { useState } from "react";
import { fetchProductsPage, type Product, type ProductSummary } from "../core/api/products";
import { PageHeading } from "../core/shell/PageHeading";
import { useWideLayout } from "../core/shell/useMediaQuery";
import { Button } from "../core/ui/Button";
import { ProductCards } from "./products/ProductCards";
import { PRODUCT_PAGE_SIZES } from "./products/productColumns";
import { ProductDialog } from "./products/ProductDialog";
import { ProductTable } from "./products/ProductTable";
import { StockFigures } from "./products/StockFigures";
import { useProductDelete } from "./products/useProductDelete";
import { useProductEditor } from "./products/useProductEditor";
import { ListError } from "./shared/ListError";
import { PagedListBody } from "./shared/PagedListBody";
import { ListToolRow } from "./shared/ListToolRow";
import { useSearchedServerPage } from "../core/paging/useSearchedServerPage";
import { collectAllPaged } from "../core/api/collect";
import { useOrganization } from "../core/organization/OrganizationProvider";
import { useReportExport } from "./export/useReportExport";

const readProducts = (search: string, offset: number, limit: number, signal: AbortSignal) =>
  fetchProductsPage({ search, offset, limit, signal });

/** "/produk": the catalogue with its stock, for every member of the store. */
export function ProdukPage() {
  const wide = useWideLayout();
  const [pageSize, setPageSize] = useState<number>(PRODUCT_PAGE_SIZES[0]);
  const list = useSearchedServerPage<Product, ProductSummary>(pageSize, readProducts);
  const { refresh } = list;
  const editor = useProductEditor();
  const { deletingId, remove } = useProductDelete(refresh);
  const { organizationChangeKey } = useOrganization();
  const search = list.search.trim();
  const exporter = useReportExport("produk", [organizationChangeKey, search], (signal, progress) =>
    collectAllPaged(
      (offset, limit) => fetchProductsPage({ search, offset, limit, signal }),
      progress,
    ),
  );
  const errorLine = list.error || exporter.exportError;

  const saved = () => {
    editor.close();
    refresh();
  };

  const edit = (product: Product) => void editor.openExisting(product.id);

  return (
    <div className="flex flex-col gap-4">
      <PageHeading title="Produk" description="Kelola inventori dan stok produk" />
      <StockFigures summary={list.summary} />

      <ListToolRow
        searchLabel="Cari produk"
        searchPlaceholder="Cari produk..."
        list={list}
        exporter={exporter}
      >
        <Button onClick={editor.openNew}>
          <Plus aria-hidden="true" />
          Tambah Produk
        </Button>
      </ListToolRow>

      <ListError message={errorLine} onRetry={refresh} />

      <PagedListBody
        list={list}
        pageSize={pageSize}
        pageSizes={PRODUCT_PAGE_SIZES}
        onPageSizeChange={setPageSize}
        noun="produk"
        loadingLabel="Memuat produk"
        emptyTitle={search ? "Tidak ada produk yang ditemukan" : "Belum ada produk"}
      >
        {wide ? (
          <ProductTable
            products={list.data}
            deletingId={deletingId}
            onEdit={edit}
            onDelete={(product) => void remove(product.id)}
          />
        ) : (
          <ProductCards products={list.data} onEdit={edit} />
        )}
      </PagedListBody>

      <ProductDialog
        open={editor.open}
        product={editor.product}
        openingKey={editor.openingKey}
        onClose={editor.close}
        onSaved={saved}
      />
    </div>
  );
}
