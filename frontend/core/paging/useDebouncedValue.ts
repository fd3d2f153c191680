import { useEffect, useState } from "react";

export const DEBOUNCE_MS = 250;

/** The trimmed value, once it has stayed unchanged for a short pause in typing. */
export function useDebouncedValue(value: string, delayMs = DEBOUNCE_MS): string {
  const [settled, setSettled] = useState(() => value.trim());
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value.trim()), delayMs);
    return () => clearTimeout(timer);
  }, [value, delayMs]);
  return settled;
}
