/** The page's persistent storage, or null where it is missing or refused (private modes). */
export function localStore(): Storage | null {
  if (typeof window === "undefined") return null;
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}
