import { PageHeading } from "../core/shell/PageHeading";

export function DiskonPage() {
  return (
    <>
      <PageHeading title="Diskon" description="Kelola kode diskon dan promo penjualan" />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
