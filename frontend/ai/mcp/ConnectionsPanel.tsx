import { RefreshCw } from "lucide-react";
import { formatDateTime } from "../../core/format/dateTime";
import { Button } from "../../core/ui/Button";
import { Card, CardContent, CardHeader, CardTitle } from "../../core/ui/Card";
import { ErrorState } from "../../core/ui/ErrorState";
import { LoadingScreen } from "../../core/ui/Spinner";
import { connectionSummary } from "./connectionState";
import type { McpActivity, McpConnection } from "./connectionTypes";

const RECENT_ACTIVITY = 5;

interface ConnectionsPanelProps {
  loading: boolean;
  error: string | null;
  actionError: string | null;
  connections: McpConnection[];
  busyIds: ReadonlySet<string>;
  onReload: () => void;
  onDisconnect: (connection: McpConnection) => void;
  onReconnect: (connection: McpConnection) => void;
}

function ConnectionRow({
  connection,
  busy,
  onDisconnect,
  onReconnect,
}: {
  connection: McpConnection;
  busy: boolean;
  onDisconnect: () => void;
  onReconnect: () => void;
}) {
  return (
    <li
      className="flex flex-wrap items-center justify-between gap-3 py-3"
      aria-label={connection.name}
    >
      <div className="min-w-0">
        <p className="font-semibold">{connection.name}</p>
        <p className="text-sm text-muted-foreground">{connectionSummary(connection)}</p>
        {connection.last_used_at ? (
          <p className="text-xs text-muted-foreground">
            Aktivitas terakhir {formatDateTime(connection.last_used_at)}
          </p>
        ) : null}
      </div>
      {connection.revoked_at ? (
        <Button variant="outline" size="sm" onClick={onReconnect}>
          Hubungkan ulang
        </Button>
      ) : (
        <Button variant="outline" size="sm" disabled={busy} onClick={onDisconnect}>
          Putuskan Koneksi
        </Button>
      )}
    </li>
  );
}

function ConnectionList(props: ConnectionsPanelProps) {
  if (props.loading) return <LoadingScreen text="Memuat koneksi…" className="min-h-32" />;
  if (props.error) {
    return <ErrorState message={props.error} retryLabel="Coba lagi" onRetry={props.onReload} />;
  }
  if (props.connections.length === 0) {
    return (
      <p className="text-sm text-muted-foreground">
        Belum ada aplikasi AI yang terhubung ke toko ini. Pilih aplikasi pada panel pemasangan untuk
        mulai.
      </p>
    );
  }
  return (
    <ul className="divide-y">
      {props.connections.map((connection) => (
        <ConnectionRow
          key={connection.id}
          connection={connection}
          busy={props.busyIds.has(connection.id)}
          onDisconnect={() => props.onDisconnect(connection)}
          onReconnect={() => props.onReconnect(connection)}
        />
      ))}
    </ul>
  );
}

export function ConnectionsPanel(props: ConnectionsPanelProps) {
  return (
    <Card>
      <CardHeader className="flex-row items-center justify-between">
        <CardTitle>Koneksi</CardTitle>
        <Button variant="ghost" size="sm" disabled={props.loading} onClick={props.onReload}>
          <RefreshCw aria-hidden="true" />
          Muat ulang koneksi
        </Button>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        {props.actionError ? (
          <p role="alert" className="text-sm text-danger">
            {props.actionError}
          </p>
        ) : null}
        <ConnectionList {...props} />
      </CardContent>
    </Card>
  );
}

export function RecentActivity({ activity, failed }: { activity: McpActivity[]; failed: boolean }) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Aktivitas terbaru</CardTitle>
      </CardHeader>
      <CardContent>
        {failed ? (
          <p className="text-sm text-muted-foreground">
            Aktivitas terbaru belum dapat dimuat. Anda tetap dapat menghubungkan aplikasi AI.
          </p>
        ) : (
          <ul aria-label="Aktivitas terbaru" className="flex flex-col gap-1 text-sm">
            {activity.slice(0, RECENT_ACTIVITY).map((entry) => (
              <li key={entry.id}>
                {entry.client_name} · {entry.tool} · {formatDateTime(entry.created_at)}
              </li>
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  );
}

export function SampleQuestions() {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Coba tanyakan</CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-1 text-sm">
        <p>“Berapa penjualan minggu ini?”</p>
        <p>“Produk apa yang stoknya menipis?”</p>
      </CardContent>
    </Card>
  );
}
