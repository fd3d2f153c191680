import { pathSegment, withQuery } from "../../core/http/request";
import type { McpActivity, McpConnection } from "./connectionTypes";
import { callService, type CallOutcome } from "./serviceCall";

export type Loaded<T> = { ok: true; value: T } | { ok: false; error: string };

const UNREACHABLE =
  "Tidak dapat menjangkau server Tavelo. Periksa koneksi internet Anda, lalu coba lagi.";
const NOT_LOADED = "Server belum dapat memuat koneksi. Coba lagi sebentar lagi.";
const STATUS_TEXTS: Record<number, string> = {
  401: "Masuk kembali dengan akun admin toko untuk menghubungkan aplikasi AI.",
  403: "Masuk kembali dengan akun admin toko untuk menghubungkan aplikasi AI.",
  404: "Server Tavelo belum menyediakan MCP. Backend perlu diperbarui sebelum aplikasi AI dapat dihubungkan.",
  503: "MCP belum diaktifkan di server Tavelo. Konfigurasi server perlu diselesaikan terlebih dahulu.",
};

function text(value: unknown): string {
  return typeof value === "string" ? value : typeof value === "number" ? String(value) : "";
}

function connectionOf(row: Record<string, unknown>): McpConnection {
  return {
    id: text(row.id),
    name: text(row.name),
    organization_name: text(row.organization_name),
    created_at: text(row.created_at),
    last_used_at: text(row.last_used_at),
    revoked_at: text(row.revoked_at),
    scope: text(row.scope),
  };
}

function activityOf(row: Record<string, unknown>): McpActivity {
  return {
    id: text(row.id),
    client_name: text(row.client_name),
    tool: text(row.tool),
    created_at: text(row.created_at),
  };
}

function rowsOf(body: unknown): Record<string, unknown>[] | null {
  if (!Array.isArray(body)) return null;
  return body.filter((row): row is Record<string, unknown> => typeof row === "object" && row);
}

/** The connections answer as the tab shows it: the list, or the text explaining the failure. */
export function readConnections(outcome: CallOutcome): Loaded<McpConnection[]> {
  if (outcome.kind !== "answer") return { ok: false, error: UNREACHABLE };
  if (!outcome.ok) return { ok: false, error: STATUS_TEXTS[outcome.status] ?? NOT_LOADED };
  const rows = rowsOf(outcome.body);
  return rows ? { ok: true, value: rows.map(connectionOf) } : { ok: false, error: NOT_LOADED };
}

/** The activity list, or null when it could not be read. */
export function readActivity(outcome: CallOutcome): McpActivity[] | null {
  if (outcome.kind !== "answer" || !outcome.ok) return null;
  return rowsOf(outcome.body)?.map(activityOf) ?? null;
}

const storeQuery = (storeId: string) => ({ organization_id: storeId });

export async function fetchConnections(storeId: string): Promise<Loaded<McpConnection[]>> {
  return readConnections(
    await callService({ path: withQuery("/ai-connect/connections", storeQuery(storeId)) }),
  );
}

export async function fetchActivity(storeId: string): Promise<McpActivity[] | null> {
  return readActivity(
    await callService({ path: withQuery("/ai-connect/activity", storeQuery(storeId)) }),
  );
}

/** Revokes a connection; false when the service did not confirm it. */
export async function revokeConnection(storeId: string, connectionId: string): Promise<boolean> {
  const path = withQuery(
    `/ai-connect/connections/${pathSegment(connectionId)}`,
    storeQuery(storeId),
  );
  const outcome = await callService({ method: "DELETE", path });
  return outcome.kind === "answer" && outcome.ok;
}
