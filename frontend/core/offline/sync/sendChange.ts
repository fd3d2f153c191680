import { apiUrl } from "../../http/apiUrl";
import { networkFetch } from "../connection";
import type { ChangeConflict, ChangeEntry, Row } from "../records";
import { syncHeaders } from "./syncHeaders";
import { SyncFailure } from "./syncFailure";
import { isJsonObject } from "./jsonObject";

export const INVALID_SYNC_ANSWER = "Respons sync tidak valid. Antrean lokal tetap tersimpan.";

function requestOf(entry: ChangeEntry, store: string): { path: string; body: unknown } {
  if (entry.resource === "transactions") return { path: "/transactions", body: entry.body };
  return {
    path: "/offline/mutations",
    body: {
      key: entry.key,
      organization_id: store,
      resource: entry.resource,
      method: entry.method,
      id: entry.method === "POST" ? undefined : entry.localId,
      body: entry.body,
      before: entry.before,
    },
  };
}

async function readJson(response: Response): Promise<unknown> {
  const text = await response.text().catch(() => "");
  try {
    return text ? (JSON.parse(text) as unknown) : undefined;
  } catch {
    return undefined;
  }
}

function conflictOf(status: number, answer: unknown): ChangeConflict | undefined {
  if (status !== 409 || !isJsonObject(answer) || !isJsonObject(answer.conflict)) return undefined;
  const { current } = answer.conflict;
  if (current === null) return { current: null };
  if (isJsonObject(current) && Number.isInteger(current.id)) return { current: current as Row };
  return undefined;
}

/**
 * Sends one queued change to the service: a sale as an ordinary sale, anything else as an
 * offline change. Returns the service's stored row, or null for a deletion.
 */
export async function sendChange(
  entry: ChangeEntry,
  store: string,
  token?: string | null,
): Promise<Row | null> {
  const { path, body } = requestOf(entry, store);
  const response = await networkFetch(apiUrl(path), {
    method: "POST",
    headers: syncHeaders(store, token),
    body: JSON.stringify(body),
  });
  const answer = await readJson(response);
  if (!response.ok) {
    const error = isJsonObject(answer) && typeof answer.error === "string" ? answer.error : "";
    throw new SyncFailure(
      error || `Sync gagal (${response.status}). Data lokal tetap tersimpan.`,
      response.status,
      conflictOf(response.status, answer),
    );
  }
  const row =
    entry.resource === "transactions" ? answer : isJsonObject(answer) ? answer.result : undefined;
  if (entry.method === "DELETE") {
    if (answer === undefined || row !== null) throw new SyncFailure(INVALID_SYNC_ANSWER);
    return null;
  }
  if (!isJsonObject(row) || !Number.isInteger(row.id) || (row.id as number) <= 0) {
    throw new SyncFailure(INVALID_SYNC_ANSWER);
  }
  return row as Row;
}
