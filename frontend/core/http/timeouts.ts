// Time-outs of the client's own requests, in milliseconds. The store-data operations set
// none: they run until the network gives up or the caller aborts.

export const TOKEN_CHECK_TIMEOUT_MS = 10_000;
export const SESSION_REFRESH_TIMEOUT_MS = 15_000;
export const SERVER_SESSION_END_TIMEOUT_MS = 10_000;
export const STORED_TOKEN_BRIDGE_TIMEOUT_MS = 15_000;
export const AUTH_SESSION_FETCH_TIMEOUT_MS = 15_000;
export const CONNECTION_PROBE_TIMEOUT_MS = 5_000;
export const OFFLINE_FORWARD_TIMEOUT_MS = 20_000;
export const AI_CONNECT_TIMEOUT_MS = 15_000;
