import { callHost } from "../callHost";

// The random state of a desktop Google sign-in, remembered for 15 minutes: by the window
// (local storage and the host's own store, which survives a lost web-view storage) and by the
// browser page that finishes the sign-in (session and local storage).

export const EXPECTED_STATE_KEY = "tavelo.native-oauth.expected";
export const PENDING_STATE_KEY = "tavelo.native-oauth.pending";
const STATE_LIFETIME_MS = 900_000;

interface StateRecord {
  state: string;
  expiresAt: number;
}

function storage(kind: "localStorage" | "sessionStorage"): Storage | null {
  if (typeof window === "undefined") return null;
  try {
    return window[kind];
  } catch {
    return null;
  }
}

function writeRecord(store: Storage | null, key: string, state: string): void {
  const record: StateRecord = { state, expiresAt: Date.now() + STATE_LIFETIME_MS };
  store?.setItem(key, JSON.stringify(record));
}

/** The record's state; a malformed or expired record is removed. */
export function readRecord(store: Storage | null, key: string): string | null {
  const text = store?.getItem(key);
  if (text === null || text === undefined) return null;
  let record: Partial<StateRecord> | null = null;
  try {
    record = JSON.parse(text) as Partial<StateRecord>;
  } catch {
    record = null;
  }
  const state = typeof record?.state === "string" ? record.state : "";
  const fresh = typeof record?.expiresAt === "number" && record.expiresAt >= Date.now();
  if (!state || !fresh) {
    store?.removeItem(key);
    return null;
  }
  return state;
}

export async function rememberExpectedState(state: string): Promise<void> {
  writeRecord(storage("localStorage"), EXPECTED_STATE_KEY, state);
  await callHost("store_oauth_state", { state });
}

export async function expectedState(): Promise<string | null> {
  const local = readRecord(storage("localStorage"), EXPECTED_STATE_KEY);
  if (local) return local;
  const kept = await callHost<string | null>("peek_oauth_state");
  return typeof kept === "string" && kept ? kept : null;
}

export async function forgetExpectedState(): Promise<void> {
  storage("localStorage")?.removeItem(EXPECTED_STATE_KEY);
  await callHost("clear_oauth_state");
}

export function savePendingState(state: string): void {
  writeRecord(storage("sessionStorage"), PENDING_STATE_KEY, state);
  writeRecord(storage("localStorage"), PENDING_STATE_KEY, state);
}

export function pendingState(): string | null {
  return (
    readRecord(storage("sessionStorage"), PENDING_STATE_KEY) ??
    readRecord(storage("localStorage"), PENDING_STATE_KEY)
  );
}

export function clearPendingState(): void {
  storage("sessionStorage")?.removeItem(PENDING_STATE_KEY);
  storage("localStorage")?.removeItem(PENDING_STATE_KEY);
}
