import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { isNativeHost } from "../environment/isNativeHost";
import { refreshNativeSession, storeSessionToken } from "../session/nativeSession";
import { returnPath } from "../session/returnPath";
import { hasNativeSession } from "../session/tokenStore";
import { browserSession, pollBrowserSession } from "./sessionPolling";

const CALLBACK_FAILED = "Gagal menyelesaikan autentikasi. Silakan coba lagi.";
const CALLBACK_THREW = "Autentikasi gagal. Silakan coba lagi.";
const CALLBACK_POLLS = 4;

/**
 * The checks that run when the sign-in screen opens: a session that is already there goes
 * straight on; a failed or finished sign-in elsewhere reports here. True while they run.
 */
export function useSignInOpening(showError: (message: string) => void): boolean {
  const [opening, setOpening] = useState(true);
  const navigate = useNavigate();
  const { search } = useLocation();

  useEffect(() => {
    let active = true;
    const goOn = () => navigate(returnPath(), { replace: true });
    const params = new URLSearchParams(search);

    const run = async (): Promise<boolean> => {
      if (isNativeHost()) {
        if (!hasNativeSession()) return false;
        try {
          await refreshNativeSession();
          if (active) goOn();
          return true;
        } catch {
          return false;
        }
      }
      const error = params.get("error");
      if (error !== null) {
        showError(error);
        navigate("/login", { replace: true });
        return false;
      }
      if (params.has("token") || params.has("code")) {
        try {
          const session = await pollBrowserSession(
            CALLBACK_POLLS,
            (attempt) => 500 + 300 * attempt,
            () => active,
          );
          if (!active) return true;
          if (session) {
            storeSessionToken(session);
            goOn();
            return true;
          }
          showError(CALLBACK_FAILED);
        } catch (failure) {
          if (!active) return true;
          showError(failure instanceof Error && failure.message ? failure.message : CALLBACK_THREW);
        }
        navigate("/login", { replace: true });
        return false;
      }
      const session = await browserSession().catch(() => null);
      if (session && active) {
        goOn();
        return true;
      }
      return false;
    };

    void run().then((left) => {
      if (active && !left) setOpening(false);
    });
    return () => {
      active = false;
    };
    // The checks belong to the moment the screen opens, not to later address changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return opening;
}
