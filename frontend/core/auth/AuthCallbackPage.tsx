import { useEffect, useState, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";
import { returnPath } from "../session/returnPath";
import { BrandIcon } from "../ui/BrandIcon";
import { Button } from "../ui/Button";
import { Spinner } from "../ui/Spinner";
import { completeCallback, type CallbackOutcome } from "./callbackOutcome";
import { oncePerPage } from "./oncePerPage";

const SUCCESS_REDIRECT_MS = 500;

function Frame({ children }: { children: ReactNode }) {
  return (
    <main className="flex h-full items-center justify-center overflow-y-auto bg-background p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <div className="flex items-center gap-2">
          <BrandIcon />
          <span className="text-2xl font-extrabold tracking-tight">tavelo</span>
        </div>
        {children}
      </div>
    </main>
  );
}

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
      <Frame>
        <Spinner size="lg" />
        <p className="text-sm text-muted-foreground">Completing authentication...</p>
      </Frame>
    );
  }
  if (outcome.kind === "signedIn") {
    return (
      <Frame>
        <p className="font-semibold">Authentication successful! Redirecting...</p>
      </Frame>
    );
  }
  if (outcome.kind === "handOff") {
    return (
      <Frame>
        <h1 className="text-xl font-extrabold">Login berhasil</h1>
        <p className="text-sm text-muted-foreground">
          Ketuk tombol di bawah untuk menyelesaikan login di aplikasi Tavelo.
        </p>
        {/* The operating system hands the link to the desktop app. */}
        <Button asChild size="lg" className="w-full">
          <a href={outcome.link}>Buka Tavelo</a>
        </Button>
      </Frame>
    );
  }
  return (
    <Frame>
      <p role="alert" className="font-semibold text-danger">
        {outcome.message || "Authentication failed"}
      </p>
      <p className="text-sm text-muted-foreground">Kembali ke Tavelo untuk mencoba lagi.</p>
    </Frame>
  );
}
