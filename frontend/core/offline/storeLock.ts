// Work on one snapshot (local writes, synchronisation, download) is serialised across all
// windows of the client by a named lock.

export const STORE_LOCK_PREFIX = "tavelo-data:";

export async function withStoreLock<T>(snapshotKey: string, task: () => Promise<T>): Promise<T> {
  const locks = typeof navigator === "undefined" ? undefined : navigator.locks;
  if (!locks) return task();
  return await locks.request(`${STORE_LOCK_PREFIX}${snapshotKey}`, task);
}
