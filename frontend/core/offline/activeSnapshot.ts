import { readSnapshot } from "./snapshotStore";
import { defaultSnapshot, type StoreSnapshot } from "./records";
import { currentStoreContext, type StoreContext } from "./storeContext";

export interface ActiveSnapshot {
  context: StoreContext;
  snapshot: StoreSnapshot;
}

/** The active store's snapshot as stored (or the default); store context failures are passed on. */
export async function readActiveSnapshot(): Promise<ActiveSnapshot> {
  const context = currentStoreContext();
  const snapshot = await readSnapshot(context.snapshotKey);
  return { context, snapshot: snapshot ?? defaultSnapshot() };
}
