import { createAuthClient } from "better-auth/client";
import { endpointSettings, missingSettingError } from "../config/endpoints";
import { isNativeHost } from "../environment/isNativeHost";

// The sign-in service's client. Inside the host it talks to the auth service base; in a
// browser to the page's own origin under "/auth", where the session is a same-origin cookie.

function authBaseUrl(): string {
  if (!isNativeHost()) return `${window.location.origin}/auth`;
  const { authBase } = endpointSettings();
  if (!authBase) throw missingSettingError("VITE_TAVELO_AUTH_BASE");
  return authBase;
}

function makeAuthClient(baseURL: string) {
  return createAuthClient({
    baseURL,
    // The providers reload the session themselves; the client's own polling and refetching on
    // focus would only add requests.
    sessionOptions: { refetchOnWindowFocus: false },
  });
}

export type AuthClient = ReturnType<typeof makeAuthClient>;

let client: { baseURL: string; instance: AuthClient } | null = null;

export function authClient(): AuthClient {
  const baseURL = authBaseUrl();
  if (client?.baseURL !== baseURL) client = { baseURL, instance: makeAuthClient(baseURL) };
  return client.instance;
}
