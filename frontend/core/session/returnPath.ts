// A user who reached the AI connection approval page signed out comes back to it after
// signing in; every other sign-in lands on the summary.

export const RETURN_TO_KEY = "tavelo.aiConnect.returnTo";
const APPROVAL_PREFIX = "/ai-connect/authorize?ticket=";
const DEFAULT_PATH = "/ringkasan";

function sessionStore(): Storage | null {
  if (typeof window === "undefined") return null;
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

/** Remembers the approval page (path and query) to return to after sign-in. */
export function rememberReturnPath(pathAndQuery: string): void {
  sessionStore()?.setItem(RETURN_TO_KEY, pathAndQuery);
}

/** Reads and forgets the remembered path; only the approval page is ever returned to. */
export function returnPath(): string {
  const store = sessionStore();
  const stored = store?.getItem(RETURN_TO_KEY) ?? null;
  store?.removeItem(RETURN_TO_KEY);
  return stored?.startsWith(APPROVAL_PREFIX) ? stored : DEFAULT_PATH;
}
