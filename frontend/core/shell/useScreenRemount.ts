import { useCallback, useEffect, useRef, useState } from "react";
import type { PageKey } from "./navigation";

export const OFFLINE_SYNCED_EVENT = "tavelo-offline-synced";

/**
 * A counter in the current screen's key: raising it remounts the screen, which reloads its
 * data. A finished synchronisation raises it, except on the settings screen, whose own panel
 * reports the synchronisation and must keep its state.
 */
export function useScreenRemount(page: PageKey | null) {
  const [count, setCount] = useState(0);
  const pageRef = useRef(page);
  pageRef.current = page;

  const remount = useCallback(() => setCount((value) => value + 1), []);

  useEffect(() => {
    const onSynced = () => {
      if (pageRef.current !== "pengaturan") remount();
    };
    window.addEventListener(OFFLINE_SYNCED_EVENT, onSynced);
    return () => window.removeEventListener(OFFLINE_SYNCED_EVENT, onSynced);
  }, [remount]);

  return { count, remount };
}
