import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { returnPath } from "../session/returnPath";
import { Button } from "../ui/Button";
import { Spinner } from "../ui/Spinner";
import { AuthFrame } from "./AuthFrame";
import { completeCallback, type CallbackOutcome } from "./callbackOutcome";
import { oncePerPage } from "./oncePerPage";

const SUCCESS_REDIRECT_MS = 500;

/** Where a Google sign-in returns ("/auth/callback", "/api/auth/callback"). */
export function AuthCallbackPage() {
  const navigate = useNavigate();
  const { search } = useLocation();
  const [outcome, setOutcome] = useState<CallbackOutcome | null>(null);

  useEffect(() => {
    let active = true;
    const timers: ReturnType<typeof setTimeout>[] = [];
    const later = (ms: number, go: () => void) => timers.push(setTimeout(go, ms));
    const params = new URLSearchParams(search);
    // A hand-off session can be taken only once; a second mount must not ask again.
    const outcome = oncePerPage(`auth-callback:${search}`, () => completeCallback(params));
    void outcome.then((result) => {
      if (!active) return;
      setOutcome(result);
      if (result.kind === "signedIn") {
        later(SUCCESS_REDIRECT_MS, () => navigate(returnPath(), { replace: true }));
      } else if (result.kind === "failed" && result.retry) {
        const { path, afterMs } = result.retry;
        later(afterMs, () => navigate(path, { replace: true }));
      }
    });
    return () => {
      active = false;
      timers.forEach(clearTimeout);
    };
    // The callback is completed once, for the address the page opened with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (!outcome) {
    return (
      <AuthFrame>
        <Spinner size="lg" />
        <p className="text-sm text-muted-foreground">Completing authentication...</p>
      </AuthFrame>
    );
  }
  if (outcome.kind === "signedIn") {
    return (
      <AuthFrame>
        <p className="font-semibold">Authentication successful! Redirecting...</p>
      </AuthFrame>
    );
  }
  if (outcome.kind === "handOff") {
    return (
      <AuthFrame>
        <h1 className="text-xl font-extrabold">Login berhasil</h1>
        <p className="text-sm text-muted-foreground">
          Ketuk tombol di bawah untuk menyelesaikan login di aplikasi Tavelo.
        </p>
        {/* The operating system hands the link to the desktop app. */}
        <Button asChild size="lg" className="w-full">
          <a href={outcome.link}>Buka Tavelo</a>
        </Button>
      </AuthFrame>
    );
  }
  return (
    <AuthFrame>
      <p role="alert" className="font-semibold text-danger">
        {outcome.message || "Authentication failed"}
      </p>
      <p className="text-sm text-muted-foreground">Kembali ke Tavelo untuk mencoba lagi.</p>
    </AuthFrame>
  );
}
