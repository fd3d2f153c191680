import { applyChange, type ChangeRequest } from "./applyChange";
import { acceptedSale } from "./completedSales";
import { changeSender, failureConflict, failureStatus } from "./changeSender";
import { localResponse } from "./localResponse";
import { isDataBusy, isLocalMode, setOfflineStatus } from "./offlineStatus";
import type { ChangeEntry, ChangeMethod, Row } from "./records";
import { assertSameSale } from "./repeatedSale";
import { changeSnapshot } from "./snapshotStore";
import { currentStoreContext, isContextCurrent, type StoreContext } from "./storeContext";
import { withStoreLock } from "./storeLock";
import { refreshOfflineStatus } from "./storeStatus";

export const WAIT_BEFORE_SAVING = "Tunggu proses data selesai sebelum menyimpan perubahan.";
export const ACCOUNT_OR_STORE_CHANGED = "Akun/toko berubah.";
export const SEND_FAILED = "Sync gagal";
export const SAVED_LOCALLY_PREFIX = "Perubahan disimpan lokal. ";

type Recorded =
  { kind: "completed"; result: Row } | { kind: "queued"; entry: ChangeEntry; queueLength: number };

const successStatus = (method: ChangeMethod) =>
  method === "DELETE" ? 204 : method === "POST" ? 201 : 200;

/** Records the change in the snapshot, or finds the stored or queued change with its key. */
function recordChange(context: StoreContext, request: ChangeRequest): Promise<Recorded> {
  let recorded: Recorded | null = null;
  const key = request.body.idempotency_key;
  return changeSnapshot(context.snapshotKey, (snapshot) => {
    const completed =
      typeof key === "string" ? acceptedSale(snapshot, key, request.body) : undefined;
    if (completed) {
      assertSameSale(completed.request, request.body);
      recorded = { kind: "completed", result: completed.result };
      return snapshot;
    }
    const queued =
      typeof key === "string" ? snapshot.queue.find((entry) => entry.key === key) : undefined;
    if (queued) assertSameSale(queued.body, request.body);
    const entry =
      queued ??
      applyChange(snapshot, request, {
        now: new Date().toISOString(),
        newKey: () => crypto.randomUUID(),
      });
    recorded = { kind: "queued", entry, queueLength: snapshot.queue.length };
    return snapshot;
  }).then(() => recorded as unknown as Recorded);
}

/**
 * Records a failed send with its queue entry, which stays queued: the text to show and, for a
 * change the service refused because its row changed meanwhile, the service's row. Returns the
 * text.
 */
export async function keepSendFailure(
  context: StoreContext,
  key: string,
  error: unknown,
): Promise<string> {
  const text = error instanceof Error && error.message ? error.message : SEND_FAILED;
  const conflict = failureConflict(error);
  await changeSnapshot(context.snapshotKey, (snapshot) => {
    const at = snapshot.queue.findIndex((candidate) => candidate.key === key);
    const entry = snapshot.queue[at];
    if (!entry) return snapshot;
    const failed: ChangeEntry = { ...entry, error: text };
    if (conflict) failed.conflict = conflict;
    else delete failed.conflict;
    snapshot.queue[at] = failed;
    return snapshot;
  });
  return text;
}

/**
 * Sends the change at once when it is alone in the queue and the device is online. Answers with
 * the service's row, or null when the change stays queued.
 */
async function sendAlone(context: StoreContext, entry: ChangeEntry): Promise<Response | null> {
  const send = changeSender();
  if (!send) return null;
  try {
    const row = await send(entry, context);
    await refreshOfflineStatus();
    const status = successStatus(entry.method);
    return localResponse(entry.method === "DELETE" ? entry.result : row, status);
  } catch (error) {
    const text = await keepSendFailure(context, entry.key, error);
    await refreshOfflineStatus();
    const status = failureStatus(error);
    if (status !== undefined && status < 500) {
      setOfflineStatus({ error: `${SAVED_LOCALLY_PREFIX}${text}` });
    }
    return null;
  }
}

/**
 * The local write path: a change to products, discounts, expenses or sales is applied to the
 * active store's snapshot and queued in one storage transaction; online, a change that is
 * alone in the queue is sent at once so the screen gets the service's answer.
 */
export async function writeLocally(
  resource: ChangeRequest["resource"],
  method: ChangeMethod,
  id: number | undefined,
  body: Record<string, unknown>,
): Promise<Response> {
  if (isDataBusy()) throw new Error(WAIT_BEFORE_SAVING);
  const context = currentStoreContext();
  return withStoreLock(context.snapshotKey, async () => {
    if (!isContextCurrent(context)) throw new Error(ACCOUNT_OR_STORE_CHANGED);
    setOfflineStatus({ writing: true });
    try {
      const recorded = await recordChange(context, { resource, method, id, body });
      if (recorded.kind === "completed") return localResponse(recorded.result, 201);
      await refreshOfflineStatus();
      const { entry } = recorded;
      if (!isLocalMode() && recorded.queueLength === 1) {
        const sent = await sendAlone(context, entry);
        if (sent) return sent;
      }
      return localResponse(entry.result, successStatus(entry.method));
    } finally {
      setOfflineStatus({ writing: false });
    }
  });
}
