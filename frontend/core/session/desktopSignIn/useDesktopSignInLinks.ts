import { useEffect, useRef } from "react";
import { isNativeHost } from "../../environment/isNativeHost";
import { currentDeepLinks, onDeepLink } from "../../native";
import { acceptCallbackLinks, callbackLinksIn } from "./verifyCallbackLinks";

export interface DesktopSignInHandlers {
  /** A callback link arrived and is being checked. */
  verifying(): void;
  /** The link's token is now the active one. */
  verified(): void;
  /** Links arrived but none could be accepted. */
  refused(): void;
  /** Checking failed (storage, bridge or network). */
  failed(): void;
}

/**
 * While the sign-in screen is open inside the host, deep links that finish a desktop Google
 * sign-in are checked one payload at a time; a payload that arrives meanwhile is dropped.
 */
export function useDesktopSignInLinks(handlers: DesktopSignInHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    if (!isNativeHost()) return;
    let open = true;
    let busy = false;
    let unsubscribe: (() => void) | null = null;

    const handle = async (payload: unknown) => {
      if (!open || busy) return;
      busy = true;
      try {
        const links = callbackLinksIn(payload);
        if (links.length === 0) return;
        latest.current.verifying();
        const accepted = await acceptCallbackLinks(links);
        if (!open) return;
        if (accepted) latest.current.verified();
        else latest.current.refused();
      } catch {
        if (open) latest.current.failed();
      } finally {
        busy = false;
      }
    };

    void (async () => {
      try {
        const stop = await onDeepLink((urls) => void handle(urls));
        if (open) unsubscribe = stop;
        else stop();
        const startUrls = await currentDeepLinks();
        if (startUrls && startUrls.length > 0) await handle(startUrls);
      } catch {
        // Without deep links the e-mail sign-in still works.
      }
    })();

    return () => {
      open = false;
      unsubscribe?.();
    };
  }, []);
}
