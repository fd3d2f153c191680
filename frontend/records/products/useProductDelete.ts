import { useCallback, useState } from "react";
import { deleteProduct } from "../../core/api/products";

export const DELETE_CONFIRMATION = "Apakah Anda yakin ingin menghapus produk ini?";
export const DELETE_FAILED = "Gagal menghapus produk";

/** Deletes one product at a time after the user confirms, then calls `onDeleted`. */
export function useProductDelete(onDeleted: () => void) {
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const remove = useCallback(
    async (id: number) => {
      if (deletingId !== null || !window.confirm(DELETE_CONFIRMATION)) return;
      setDeletingId(id);
      try {
        await deleteProduct(id);
        onDeleted();
      } catch {
        window.alert(DELETE_FAILED);
      } finally {
        setDeletingId(null);
      }
    },
    [deletingId, onDeleted],
  );
  return { deletingId, remove };
}
