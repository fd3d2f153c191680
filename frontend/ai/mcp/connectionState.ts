import type { McpConnection } from "./connectionTypes";

export type ConnectionState = "Diotorisasi" | "Terverifikasi" | "Terputus";

export function connectionState(connection: McpConnection): ConnectionState {
  if (connection.revoked_at) return "Terputus";
  return connection.last_used_at ? "Terverifikasi" : "Diotorisasi";
}

export function accessLabel(connection: McpConnection): string {
  return connection.scope.includes("write") ? "Baca & ubah" : "Baca";
}

/** The line under a connection's name: store, state and access. */
export function connectionSummary(connection: McpConnection): string {
  return [connection.organization_name, connectionState(connection), accessLabel(connection)].join(
    " · ",
  );
}
