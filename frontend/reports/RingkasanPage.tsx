import { PageHeading } from "../core/shell/PageHeading";

export function RingkasanPage() {
  return (
    <>
      <PageHeading title="Ringkasan" description="Setiap angka, cerita perkembangan toko Anda." />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
