import { useCallback, useState } from "react";

interface DeleteTexts {
  confirmation: string;
  failure: string;
}

/**
 * Deletes one record at a time once the user confirms, then calls `onDeleted`; any failure
 * shows the list's own fixed text.
 */
export function useConfirmedDelete(
  deleteRecord: (id: number) => Promise<unknown>,
  texts: DeleteTexts,
  onDeleted: () => void,
) {
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const { confirmation, failure } = texts;
  const remove = useCallback(
    async (id: number) => {
      if (deletingId !== null || !window.confirm(confirmation)) return;
      setDeletingId(id);
      try {
        await deleteRecord(id);
        onDeleted();
      } catch {
        window.alert(failure);
      } finally {
        setDeletingId(null);
      }
    },
    [deletingId, deleteRecord, confirmation, failure, onDeleted],
  );
  return { deletingId, remove };
}
