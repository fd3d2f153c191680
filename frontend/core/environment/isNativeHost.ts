// The desktop host announces itself to the page in four ways; any one of them is enough,
// because the bridge object may not be injected yet when very early code asks.

const USER_AGENT_MARKER = "TaveloDesktop/";

interface HostMarkers {
  __TAVELO__?: unknown;
  __TAVELO_INTERNALS__?: unknown;
  __TAVELO_NATIVE__?: unknown;
}

export function isNativeHost(): boolean {
  if (typeof window === "undefined") return false;
  const markers = window as unknown as HostMarkers;
  if (markers.__TAVELO__ !== undefined && markers.__TAVELO__ !== null) return true;
  if (markers.__TAVELO_INTERNALS__ !== undefined && markers.__TAVELO_INTERNALS__ !== null)
    return true;
  if (markers.__TAVELO_NATIVE__ === true) return true;
  const userAgent = typeof navigator === "undefined" ? "" : navigator.userAgent;
  return userAgent.includes(USER_AGENT_MARKER);
}
