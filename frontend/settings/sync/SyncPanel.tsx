import { useId } from "react";
import { RefusedChangeActions } from "../../core/offline/controller/RefusedChangeActions";
import { useSyncController } from "../../core/offline/controller/syncControllerContext";
import { formatDateTime } from "../../core/format/dateTime";
import { Button } from "../../core/ui/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../core/ui/Card";
import { Switch } from "../../core/ui/Switch";

/** "Koneksi & sinkronisasi": the device's connection mode, its change queue and its snapshot. */
export function SyncPanel() {
  const sync = useSyncController();
  const headingId = useId();
  const switchId = useId();
  if (!sync) return null;
  const { status, busy, local, notice } = sync;
  const syncLabel = status.syncing ? "Sync…" : status.preparing ? "Mengunduh…" : "Sync manual";
  const message = notice ?? status.error;

  return (
    <section aria-labelledby={headingId}>
      <Card>
        <CardHeader>
          <CardTitle id={headingId}>Koneksi &amp; sinkronisasi</CardTitle>
          <CardDescription>
            Atur mode koneksi dan sinkronkan data toko yang tersimpan di perangkat ini.
          </CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-4 text-sm">
          <p data-testid="sync-status">
            <span className="font-semibold">{local ? "Offline" : "Online"}</span>
            {status.forceOffline && status.connected ? " · Koneksi tersedia" : null}
            {" · "}
            {status.pending} perubahan menunggu sync
          </p>
          <div className="flex flex-wrap items-center gap-3">
            <div className="flex items-center gap-2">
              <Switch
                id={switchId}
                aria-label="Mode online"
                checked={!status.forceOffline}
                disabled={busy}
                onCheckedChange={(online) => void sync.toggle(online)}
              />
              <label htmlFor={switchId}>Online</label>
            </div>
            <Button variant="outline" disabled={busy} onClick={() => void sync.manual()}>
              {syncLabel}
            </Button>
            {status.pending > 0 ? (
              <Button variant="outline" onClick={() => void sync.backup()}>
                Cadangan
              </Button>
            ) : null}
          </div>
          {status.lastSync ? <p>Sync terakhir: {formatDateTime(status.lastSync, "full")}</p> : null}
          {!status.readyAt ? (
            <p className="text-muted-foreground">
              Data offline belum siap. Gunakan Sync manual saat online untuk mengunduh katalog.
            </p>
          ) : local ? (
            <p className="text-muted-foreground">
              Menggunakan data perangkat. Foto, kelola akun/toko, dan pembatalan transaksi
              membutuhkan internet.
            </p>
          ) : null}
          {status.refused ? (
            <RefusedChangeActions
              refused={status.refused}
              disabled={busy}
              onSettle={(choice) => void sync.settle(choice)}
            />
          ) : null}
          {message ? (
            <p role="status" className="rounded-md bg-muted px-3 py-2">
              {message}
            </p>
          ) : null}
        </CardContent>
      </Card>
    </section>
  );
}
