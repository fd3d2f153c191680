import { isNativeHost } from "../environment/isNativeHost";
import { authClient } from "../session/authClient";
import { fetchAuthSession } from "../session/fetchAuthSession";
import { storeSessionToken } from "../session/nativeSession";
import { checkToken } from "../session/tokenCheck";
import { pollBrowserSession } from "./sessionPolling";

export type SignInMode = "signin" | "signup";

export const PASSWORD_TOO_SHORT = "Kata sandi minimal 8 karakter";
const MIN_PASSWORD_LENGTH = 8;
const UNEXPECTED = "Terjadi kesalahan yang tidak terduga";
const NOT_VERIFIED = "Sesi belum dapat diverifikasi. Silakan coba lagi.";
const NO_SESSION = "Gagal membuat sesi. Silakan coba lagi.";
const SESSION_POLL_INTERVAL_MS = 300;
const SESSION_POLLS = 3;

/** The name a new account gets: the part of the address before the at sign. */
export function nameFromEmail(email: string): string {
  return email.split("@")[0] || "Pengguna";
}

/**
 * Inside the host the session's token must be one the REST service accepts. It comes from the
 * auth service's cookie session; a web view that keeps no cookies for the auth service (WebKitGTK
 * blocks them as third-party) uses the token that the sign-in answer carried instead.
 */
async function keepHostSession(answeredToken: string | null): Promise<void> {
  const session = await fetchAuthSession().catch(() => null);
  const token = session?.session.token ?? answeredToken;
  if (!token || !(await checkToken(token))) throw new Error(NOT_VERIFIED);
  storeSessionToken({ token });
}

async function keepBrowserSession(): Promise<void> {
  const session = await pollBrowserSession(SESSION_POLLS, (attempt) =>
    attempt === 0 ? 0 : SESSION_POLL_INTERVAL_MS,
  ).catch(() => null);
  if (!session) throw new Error(NO_SESSION);
  storeSessionToken(session);
}

/** Signs up or in by e-mail; on success the session is in place. Errors carry the text to show. */
export async function emailSignIn(mode: SignInMode, email: string, password: string) {
  if (mode === "signup" && password.length < MIN_PASSWORD_LENGTH) {
    throw new Error(PASSWORD_TOO_SHORT);
  }
  const client = authClient();
  const { data, error } =
    mode === "signup"
      ? await client.signUp.email({ name: nameFromEmail(email), email, password })
      : await client.signIn.email({ email, password });
  if (error) throw new Error(error.message || UNEXPECTED);
  await (isNativeHost() ? keepHostSession(data?.token ?? null) : keepBrowserSession());
}
