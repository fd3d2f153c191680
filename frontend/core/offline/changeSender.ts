import type { ChangeConflict, ChangeEntry, Row } from "./records";
import type { StoreContext } from "./storeContext";

/**
 * Sends one queued change to the service and applies the accepted answer to the snapshot;
 * resolves with the service's row (nothing for a deletion). A failure is an Error whose message
 * is the text to keep with the change, with the service's HTTP `status` when there was one.
 * It runs while the caller already holds the snapshot's store lock, so it must not take it again.
 * Synchronisation registers it; without one a change waits in the queue for the next sync.
 */
export type ChangeSender = (entry: ChangeEntry, context: StoreContext) => Promise<Row | undefined>;

let sender: ChangeSender | null = null;

export function setChangeSender(next: ChangeSender | null): void {
  sender = next;
}

export function changeSender(): ChangeSender | null {
  return sender;
}

/** The HTTP status a failed send carries, if any. */
export function failureStatus(error: unknown): number | undefined {
  const status = (error as { status?: unknown } | null)?.status;
  return typeof status === "number" ? status : undefined;
}

/** The conflict a failed send carries when the service's row changed meanwhile, if any. */
export function failureConflict(error: unknown): ChangeConflict | undefined {
  const conflict = (error as { conflict?: ChangeConflict } | null)?.conflict;
  return conflict ?? undefined;
}
