import { deleteProduct } from "../../core/api/products";
import { useConfirmedDelete } from "../shared/useConfirmedDelete";

export const DELETE_CONFIRMATION = "Apakah Anda yakin ingin menghapus produk ini?";
export const DELETE_FAILED = "Gagal menghapus produk";

const TEXTS = { confirmation: DELETE_CONFIRMATION, failure: DELETE_FAILED };

/** Deletes one product at a time after the user confirms, then calls `onDeleted`. */
export function useProductDelete(onDeleted: () => void) {
  return useConfirmedDelete(deleteProduct, TEXTS, onDeleted);
}
