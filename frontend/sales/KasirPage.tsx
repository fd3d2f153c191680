import { PageHeading } from "../core/shell/PageHeading";

export function KasirPage() {
  return (
    <>
      <PageHeading title="Kasir" description="Pilih produk dan selesaikan transaksi penjualan" />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
