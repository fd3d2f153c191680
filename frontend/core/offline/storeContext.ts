import { listSavedAccounts } from "../session/savedAccounts";
import { storedSessionToken } from "../session/tokenStore";
import { activeStoreId, openAccountId } from "./account";
import { storeSnapshotKey } from "./records";

export interface StoreContext {
  accountId: string;
  storeId: string;
  token: string;
  snapshotKey: string;
}

export const CHOOSE_STORE = "Pilih toko untuk menggunakan data offline.";
export const ACCOUNT_CHANGED = "Akun berubah. Buka ulang toko sebelum menyimpan atau sync.";

/**
 * The open account, its active store and token, and the key of that store's snapshot. The
 * token must still belong to the open account, so that data of one account is never written
 * or sent with another's session.
 */
export function currentStoreContext(): StoreContext {
  const accountId = openAccountId();
  const storeId = activeStoreId();
  if (accountId === null || !storeId) throw new Error(CHOOSE_STORE);
  const token = storedSessionToken();
  const owned = listSavedAccounts().some(
    (account) => account.id === accountId && account.token === token,
  );
  if (!token || !owned) throw new Error(ACCOUNT_CHANGED);
  return { accountId, storeId, token, snapshotKey: storeSnapshotKey(accountId, storeId) };
}

/** Whether the open account and its active store are still those of the context. */
export function isContextCurrent(context: StoreContext): boolean {
  return openAccountId() === context.accountId && activeStoreId() === context.storeId;
}
