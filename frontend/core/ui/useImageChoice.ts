import { useCallback, useEffect, useRef, useState } from "react";

export const NOT_AN_IMAGE_CHOICE = "Pilih file gambar (PNG, JPG, WebP).";

/**
 * An image chosen in a dialog (a product photo, a store logo) and its local preview. The preview's object address
 * is released when another photo replaces it and when the dialog's form goes away.
 */
export function useImageChoice() {
  const [photo, setPhoto] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const previewRef = useRef<string | null>(null);

  const choose = useCallback((file: File) => {
    if (!file.type.startsWith("image/")) {
      window.alert(NOT_AN_IMAGE_CHOICE);
      return;
    }
    if (previewRef.current) URL.revokeObjectURL(previewRef.current);
    const address = URL.createObjectURL(file);
    previewRef.current = address;
    setPhoto(file);
    setPreview(address);
  }, []);

  useEffect(
    () => () => {
      if (previewRef.current) URL.revokeObjectURL(previewRef.current);
    },
    [],
  );

  return { photo, preview, choose };
}
