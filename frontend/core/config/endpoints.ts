// The three endpoint settings are fixed when the client is built (Vite env variables).
// A variable that is set but empty stays empty, so a deployment can switch a setting off
// and get a clear configuration error instead of a silent default.

export interface EndpointSettings {
  apiBase: string;
  authBase: string;
  webOrigin: string;
}

export const DEFAULT_API_BASE = "http://127.0.0.1:8780";
export const DEFAULT_AUTH_BASE = "http://127.0.0.1:8780/auth";
export const DEFAULT_WEB_ORIGIN = "http://127.0.0.1:8781";

export function withoutTrailingSlashes(value: string): string {
  return value.trim().replace(/\/+$/, "");
}

function setting(value: string | undefined, fallback: string): string {
  return value === undefined ? fallback : value;
}

export function endpointSettings(): EndpointSettings {
  const env = import.meta.env;
  return {
    apiBase: withoutTrailingSlashes(setting(env.VITE_TAVELO_API_BASE, DEFAULT_API_BASE)),
    authBase: setting(env.VITE_TAVELO_AUTH_BASE, DEFAULT_AUTH_BASE).trim(),
    webOrigin: withoutTrailingSlashes(setting(env.VITE_TAVELO_WEB_ORIGIN, DEFAULT_WEB_ORIGIN)),
  };
}

export function missingSettingError(name: string): Error {
  return new Error(`${name} belum diatur`);
}

/** The API base, or a configuration error naming the build setting when it is empty. */
export function requireApiBase(): string {
  const { apiBase } = endpointSettings();
  if (!apiBase) throw missingSettingError("VITE_TAVELO_API_BASE");
  return apiBase;
}
