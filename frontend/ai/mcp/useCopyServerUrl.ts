import { useCallback, useEffect, useRef, useState } from "react";

export const COPY_FAILED = "URL tidak dapat disalin. Pilih dan salin secara manual.";
const COPIED_FOR_MS = 2_000;

/** Copies the server URL; `copied` stays on for two seconds after a copy. */
export function useCopyServerUrl(url: string) {
  const [copied, setCopied] = useState(false);
  const [copyError, setCopyError] = useState<string | null>(null);
  const timer = useRef<number | undefined>(undefined);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  const copy = useCallback(async () => {
    try {
      await navigator.clipboard.writeText(url);
    } catch {
      setCopied(false);
      setCopyError(COPY_FAILED);
      return;
    }
    setCopyError(null);
    setCopied(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setCopied(false), COPIED_FOR_MS);
  }, [url]);

  return { copied, copyError, copy };
}
