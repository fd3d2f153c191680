import { PageHeading } from "../core/shell/PageHeading";

export function TransaksiPage() {
  return (
    <>
      <PageHeading title="Transaksi" description="Kelola semua transaksi penjualan Anda" />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
