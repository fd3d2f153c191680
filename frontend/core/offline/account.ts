import { readRecord, updateRecord } from "./deviceStore";
import { EMPTY_STORE_STATUS, setOfflineStatus } from "./offlineStatus";
import { accountRecordKey, defaultAccountRecord, type AccountRecord } from "./records";

// The account opened in the offline layer: the signed-in user's id, a copy of its account
// record, and a generation that grows with every open and close so that late results of an
// earlier account are dropped.

export const SIGN_IN_FIRST = "Masuk terlebih dahulu.";

let openId: string | null = null;
let record: AccountRecord = defaultAccountRecord();
let generation = 0;
let loading: Promise<void> | null = null;

export function openAccountId(): string | null {
  return openId;
}

/** The in-memory copy of the open account's record. */
export function accountRecord(): AccountRecord {
  return record;
}

export function accountGeneration(): number {
  return generation;
}

export function activeStoreId(): string | null {
  return openId === null ? null : record.activeOrganization;
}

async function loadAccount(userId: string, started: number): Promise<void> {
  try {
    const stored = await readRecord<AccountRecord>(accountRecordKey(userId));
    if (generation !== started) return;
    record = stored ?? defaultAccountRecord();
    setOfflineStatus({ ...EMPTY_STORE_STATUS, forceOffline: record.forceOffline });
  } catch (error) {
    if (generation === started) {
      openId = null;
      record = defaultAccountRecord();
    }
    throw error;
  }
}

/**
 * Makes the user's account the open one and loads its record; for the account already open it
 * only waits for a load in flight. True when this call loaded the account and it is still open.
 */
export async function loadOfflineAccount(userId: string): Promise<boolean> {
  if (openId === userId) {
    await loading;
    return false;
  }
  generation += 1;
  const started = generation;
  openId = userId;
  record = defaultAccountRecord();
  const load = loadAccount(userId, started);
  loading = load.catch(() => {});
  await load;
  return generation === started;
}

export function closeOfflineAccount(): void {
  generation += 1;
  openId = null;
  record = defaultAccountRecord();
  loading = null;
  setOfflineStatus({ ...EMPTY_STORE_STATUS, forceOffline: false });
}

/**
 * Changes the open account's record on the device. The in-memory copy follows, except that its
 * active store stays unless `takeActiveStore` asks for the stored one.
 */
export async function updateAccountRecord(
  change: (current: AccountRecord) => AccountRecord,
  takeActiveStore: boolean,
): Promise<AccountRecord> {
  const userId = openId;
  if (userId === null) throw new Error(SIGN_IN_FIRST);
  const stored = await updateRecord(accountRecordKey(userId), defaultAccountRecord, change);
  if (openId === userId) {
    record = takeActiveStore
      ? stored
      : { ...stored, activeOrganization: record.activeOrganization };
  }
  return stored;
}
