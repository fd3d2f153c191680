import { BrandIcon } from "../ui/BrandIcon";
import { Button } from "../ui/Button";

interface WorkspaceStatusProps {
  /** The failure of the last store load; without one the workspace is still being prepared. */
  error: string | null;
  onRetry: () => void;
}

/** Stands in for the workspace while the session or the stores load, or when they failed. */
export function WorkspaceStatus({ error, onRetry }: WorkspaceStatusProps) {
  return (
    <main className="flex h-full items-center justify-center bg-background p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <BrandIcon className="size-14 rounded-2xl" />
        {error ? (
          <div role="alert" className="flex flex-col items-center gap-3">
            <h1 className="text-xl font-extrabold">Toko belum dapat dibuka</h1>
            <p className="text-sm text-muted-foreground">{error}</p>
            <Button onClick={onRetry}>Coba lagi</Button>
          </div>
        ) : (
          <div role="status" className="flex w-full flex-col items-center gap-3">
            <h1 className="text-xl font-extrabold">Menyiapkan ruang kerja Anda</h1>
            <p className="text-sm text-muted-foreground">
              Memuat toko dan memastikan ruang kerja yang aktif.
            </p>
            <div aria-hidden="true" className="mt-2 flex w-full flex-col gap-2">
              <div className="h-3 w-full animate-pulse rounded-full bg-muted" />
              <div className="h-3 w-2/3 animate-pulse self-center rounded-full bg-muted" />
            </div>
          </div>
        )}
      </div>
    </main>
  );
}
