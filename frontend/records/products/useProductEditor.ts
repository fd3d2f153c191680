import { useCallback, useEffect, useRef, useState } from "react";
import { fetchProduct, type Product } from "../../core/api/products";
import { useOrganization } from "../../core/organization/OrganizationProvider";

export const DETAIL_NOT_LOADED = "Detail produk belum dapat dimuat. Silakan coba lagi.";

/**
 * Which product the dialog shows. Opening one reads it fresh from the service first; a newer
 * opening, "Tambah Produk" or a store switch abandons a read still under way.
 */
export function useProductEditor() {
  const { organizationChangeKey } = useOrganization();
  const [open, setOpen] = useState(false);
  const [product, setProduct] = useState<Product | null>(null);
  const [openingKey, setOpeningKey] = useState(0);
  const pending = useRef<AbortController | null>(null);

  const abortPending = () => {
    pending.current?.abort();
    pending.current = null;
  };

  const show = (next: Product | null) => {
    setProduct(next);
    setOpeningKey((key) => key + 1);
    setOpen(true);
  };

  const openNew = useCallback(() => {
    abortPending();
    show(null);
  }, []);

  const openExisting = useCallback(async (id: number) => {
    abortPending();
    const controller = new AbortController();
    pending.current = controller;
    try {
      const loaded = await fetchProduct(id, controller.signal);
      if (!controller.signal.aborted) show(loaded);
    } catch {
      if (!controller.signal.aborted) window.alert(DETAIL_NOT_LOADED);
    } finally {
      if (pending.current === controller) pending.current = null;
    }
  }, []);

  const close = useCallback(() => setOpen(false), []);

  useEffect(() => {
    abortPending();
    setOpen(false);
    setProduct(null);
  }, [organizationChangeKey]);

  useEffect(() => () => abortPending(), []);

  return { open, product, openingKey, openNew, openExisting, close };
}
