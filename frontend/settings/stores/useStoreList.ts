import { useCallback, useEffect, useState } from "react";
import { fetchOrganizations, type OrganizationRecord } from "../../core/api/organizations";

const LIST_LIMIT = 100;

/** The stores of the signed-in user as this screen manages them; a failed read keeps the list. */
export function useStoreList() {
  const [stores, setStores] = useState<OrganizationRecord[]>([]);
  const [loading, setLoading] = useState(true);

  const reload = useCallback(async () => {
    setLoading(true);
    try {
      setStores(await fetchOrganizations(0, LIST_LIMIT));
    } catch {
      // The list stays as it was.
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { stores, loading, reload };
}
