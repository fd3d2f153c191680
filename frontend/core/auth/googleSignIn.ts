import { authClient } from "../session/authClient";

const GOOGLE_FAILED = "Gagal masuk dengan Google";

function refusedCallback(text: string): boolean {
  const lower = text.toLowerCase();
  return (
    text.includes("INVALID_CALLBACKURL") ||
    lower.includes("invalid callbackurl") ||
    lower.includes("invalid callback")
  );
}

interface AuthError {
  code?: string | undefined;
  message?: string | undefined;
}

async function startSocial(callbackURL: string): Promise<AuthError | null> {
  const { error } = await authClient().signIn.social({ provider: "google", callbackURL });
  return error ?? null;
}

/**
 * Starts Google sign-in in a browser; the auth client navigates away. Deployments that only
 * accept the callback under "/api" get a second try there.
 */
export async function browserGoogleSignIn(): Promise<void> {
  const origin = window.location.origin;
  let error = await startSocial(`${origin}/auth/callback`);
  if (error && refusedCallback(`${error.code ?? ""} ${error.message ?? ""}`)) {
    error = await startSocial(`${origin}/api/auth/callback`);
  }
  if (error) throw new Error(error.message || GOOGLE_FAILED);
}

export function googleFailureText(error: unknown): string {
  return error instanceof Error && error.message ? error.message : GOOGLE_FAILED;
}
