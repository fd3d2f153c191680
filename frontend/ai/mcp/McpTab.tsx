import { useCallback, useEffect, useMemo, useState } from "react";
import { openOutsidePage } from "../openOutsidePage";
import { ConnectPanel } from "./ConnectPanel";
import { ConnectionsPanel, RecentActivity, SampleQuestions } from "./ConnectionsPanel";
import type { McpConnection } from "./connectionTypes";
import { InstallGuide } from "./InstallGuide";
import { pendingNote, revokedNote } from "./installNotes";
import { CHATGPT, OUTSIDE_APPS, appOfConnection, launchLink, mcpServerUrl } from "./outsideApps";
import type { OutsideApp } from "./outsideApps";
import { useCopyServerUrl } from "./useCopyServerUrl";
import { useMcpConnections } from "./useMcpConnections";
import { usePendingInstall } from "./usePendingInstall";

export const LAUNCH_FAILED =
  "Aplikasi AI belum dapat dibuka. Gunakan tautan di bawah, atau buka alamatnya di browser dan ikuti panduan pemasangan.";

interface McpTabProps {
  /** The tab is shown; it loads each time it opens. */
  active: boolean;
  storeId: string | null;
  storeName: string;
}

/** One store's outside AI applications: launching them, their connections and activity. */
export function McpTab({ active, storeId, storeName }: McpTabProps) {
  const [app, setApp] = useState<OutsideApp>(OUTSIDE_APPS[0]);
  const [launchError, setLaunchError] = useState<string | null>(null);
  const [revokedName, setRevokedName] = useState<string | null>(null);
  const serverUrl = useMemo(() => mcpServerUrl(), []);
  const { copied, copyError, copy } = useCopyServerUrl(serverUrl);
  const install = usePendingInstall(storeId);
  const { settle } = install;
  const onLoaded = useCallback(
    (connections: McpConnection[]) => {
      if (settle(connections)) setRevokedName(null);
    },
    [settle],
  );
  const connections = useMcpConnections(storeId, onLoaded);
  const { load } = connections;

  useEffect(() => {
    if (active) void load();
  }, [active, load]);

  const canConnect = connections.ready && !connections.loading && storeId !== null;

  const connect = async (chosen: OutsideApp) => {
    if (!canConnect) return;
    setLaunchError(null);
    if (chosen === CHATGPT) void copy();
    install.start(chosen);
    try {
      await openOutsidePage(launchLink(chosen, serverUrl));
    } catch {
      install.cancel();
      setLaunchError(LAUNCH_FAILED);
    }
  };

  const reconnect = (connection: McpConnection) => {
    setRevokedName(connection.name);
    const known = appOfConnection(connection.name);
    if (!known) return;
    setApp(known);
    void connect(known);
  };

  const openGuidePage = (url: string) => {
    openOutsidePage(url).catch(() => setLaunchError(LAUNCH_FAILED));
  };

  const notes = [
    install.pending?.app === app ? pendingNote(app) : null,
    revokedName === null ? null : revokedNote(revokedName),
  ].filter((text): text is string => text !== null);

  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <div className="flex flex-col gap-4">
        <ConnectPanel
          app={app}
          onChooseApp={setApp}
          storeName={storeName}
          serverUrl={serverUrl}
          launchHref={launchLink(app, serverUrl)}
          canConnect={canConnect}
          onConnect={() => void connect(app)}
          launchError={launchError}
          notes={notes}
          copied={copied}
          copyError={copyError}
          onCopy={() => void copy()}
        />
        <InstallGuide app={app} serverUrl={serverUrl} onOpenPage={openGuidePage} />
      </div>
      <div className="flex flex-col gap-4">
        <ConnectionsPanel
          loading={connections.loading}
          error={connections.error}
          actionError={connections.actionError}
          connections={connections.connections}
          busyIds={connections.busyIds}
          onReload={() => void load()}
          onDisconnect={(connection) => void connections.disconnect(connection.id)}
          onReconnect={reconnect}
        />
        <SampleQuestions />
        <RecentActivity activity={connections.activity} failed={connections.activityFailed} />
      </div>
    </div>
  );
}
