import { isNativeHost } from "../environment/isNativeHost";
import { localStore } from "../environment/localStore";
import { SAVED_ACCOUNTS_KEY, setNativeSessionToken } from "./tokenStore";
import type { SessionUser } from "./sessionTypes";

// Accounts signed in on this device, most recently used first. Each is the user object that
// "/users/me" returned, extended by its bearer token.

export type SavedAccount = SessionUser & { token: string };

function isSavedAccount(value: unknown): value is SavedAccount {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const entry = value as Record<string, unknown>;
  return (
    typeof entry.id === "string" &&
    typeof entry.email === "string" &&
    typeof entry.token === "string" &&
    entry.token.length > 0
  );
}

/** Reads a stored list: invalid entries are skipped, only the first entry per id counts. */
export function parseSavedAccounts(text: string | null): SavedAccount[] {
  if (!text) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const seen = new Set<string>();
  const accounts: SavedAccount[] = [];
  for (const entry of parsed) {
    if (!isSavedAccount(entry) || seen.has(entry.id)) continue;
    seen.add(entry.id);
    accounts.push(entry);
  }
  return accounts;
}

export function listSavedAccounts(): SavedAccount[] {
  return parseSavedAccounts(localStore()?.getItem(SAVED_ACCOUNTS_KEY) ?? null);
}

function writeSavedAccounts(accounts: SavedAccount[]): void {
  localStore()?.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify(accounts));
}

/** Puts the account first (replacing an entry with the same id) and makes its token active. */
export function saveAccount(user: SessionUser, token: string): void {
  if (!localStore() || !isNativeHost() || !token) return;
  const others = listSavedAccounts().filter((account) => account.id !== user.id);
  writeSavedAccounts([{ ...user, token }, ...others]);
  setNativeSessionToken(token);
}

export function forgetAccount(token: string): void {
  if (!localStore()) return;
  writeSavedAccounts(listSavedAccounts().filter((account) => account.token !== token));
}

/** The account object as the rest of the client sees it: without its token. */
export function withoutToken(account: SavedAccount): SessionUser {
  // eslint-disable-next-line @typescript-eslint/no-unused-vars
  const { token, ...user } = account;
  return user;
}
