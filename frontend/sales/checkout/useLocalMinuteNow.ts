import { useEffect, useState } from "react";
import { toLocalMinute } from "../../core/format/localMinute";

const REFRESH_MS = 30_000;

/** The current local minute, refreshed every 30 s while `active`. */
export function useLocalMinuteNow(active: boolean): string {
  const [now, setNow] = useState(() => toLocalMinute(new Date()));
  useEffect(() => {
    if (!active) return;
    setNow(toLocalMinute(new Date()));
    const timer = window.setInterval(() => setNow(toLocalMinute(new Date())), REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [active]);
  return now;
}
