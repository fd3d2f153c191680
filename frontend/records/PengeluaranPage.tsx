import { PageHeading } from "../core/shell/PageHeading";

export function PengeluaranPage() {
  return (
    <>
      <PageHeading title="Pengeluaran" description="Kelola catatan pengeluaran bisnis" />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
