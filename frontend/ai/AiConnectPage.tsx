import { PageHeading } from "../core/shell/PageHeading";

export function AiConnectPage() {
  return (
    <>
      <PageHeading
        title="Asisten AI"
        description="Tanya tentang toko Anda dan susun catatan baru"
      />
      <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
    </>
  );
}
