import { useCallback, useEffect, useState } from "react";

/** A chosen logo file with a local preview address that is released when no longer shown. */
export function useLogoChoice() {
  const [file, setFile] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);

  useEffect(() => {
    if (!preview) return;
    return () => URL.revokeObjectURL(preview);
  }, [preview]);

  const choose = useCallback((next: File | null) => {
    setFile(next);
    setPreview(next ? URL.createObjectURL(next) : null);
  }, []);

  return { file, preview, choose };
}
