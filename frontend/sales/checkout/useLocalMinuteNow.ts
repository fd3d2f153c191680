import { useEffect, useState } from "react";

const REFRESH_MS = 30_000;

/** A moment as the local "YYYY-MM-DDTHH:mm" that a datetime-local field holds. */
export function toLocalMinute(moment: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}T${pad(
    moment.getHours(),
  )}:${pad(moment.getMinutes())}`;
}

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
