import type { ChangeEntry, Row, StoreSnapshot } from "../records";
import { changeSnapshot } from "../snapshotStore";
import type { StoreContext } from "../storeContext";
import { applyAccepted } from "./applyAccepted";
import { sendChange } from "./sendChange";

/**
 * Sends one queued change and applies the service's answer to the snapshot. Resolves with the
 * service's row (nothing for a deletion); a failure carries the service's status, if any.
 */
export async function acceptChange(
  entry: ChangeEntry,
  context: StoreContext,
): Promise<Row | undefined> {
  const row = await sendChange(entry, context.storeId, context.token);
  await changeSnapshot(context.snapshotKey, (stored: StoreSnapshot) =>
    applyAccepted(stored, entry, row),
  );
  return row ?? undefined;
}
