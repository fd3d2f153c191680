import { isNativeHost } from "./environment/isNativeHost";

// Page side of the desktop host's bridge. The host rejects with plain strings; callers get
// Error objects whose message is that string.

interface HostBridge {
  invoke(command: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

export const DEEP_LINK_EVENT = "deep-link://new-url";

function hostBridge(): HostBridge {
  const bridge = (window as unknown as { __TAVELO__?: HostBridge }).__TAVELO__;
  if (!isNativeHost() || !bridge) throw new Error("Native bridge is not available");
  return bridge;
}

function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === "string" ? reason : String(reason));
}

export async function invoke<T = unknown>(command: string, args?: object): Promise<T> {
  try {
    return (await hostBridge().invoke(command, args)) as T;
  } catch (reason) {
    throw asError(reason);
  }
}

/** Subscribes to a host event; resolves to the function that ends the subscription. */
export async function listen<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<() => void> {
  try {
    return await hostBridge().listen(event, (payload) => handler(payload as T));
  } catch (reason) {
    throw asError(reason);
  }
}

export function appVersion(): Promise<string> {
  return invoke<string>("app:version");
}

/** Opens a URL in the system's default browser. */
export async function openUrl(url: string): Promise<void> {
  await invoke("opener:open_url", { url });
}

/** The deep links the application was started with, or null. */
export function currentDeepLinks(): Promise<string[] | null> {
  return invoke<string[] | null>("deep_link:get_current");
}

export function onDeepLink(handler: (urls: string[]) => void): Promise<() => void> {
  return listen<string[]>(DEEP_LINK_EVENT, handler);
}
