import { PageHeading } from "../core/shell/PageHeading";

export function ProdukPage() {
  return (
    <>
      <PageHeading title="Produk" description="Kelola inventori dan stok produk" />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
