import { PageHeading } from "../core/shell/PageHeading";
import { EnvironmentStatus } from "../core/status/EnvironmentStatus";

export function PengaturanPage() {
  return (
    <>
      <PageHeading
        title="Pengaturan"
        description="Kelola pengaturan aplikasi dan preferensi Anda"
      />
      <div className="flex flex-col gap-4">
        <p className="text-sm text-muted-foreground">Halaman ini sedang disiapkan.</p>
        <EnvironmentStatus />
      </div>
    </>
  );
}
