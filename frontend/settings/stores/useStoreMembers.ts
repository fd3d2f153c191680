import { useCallback, useEffect, useRef, useState } from "react";
import { fetchOrganizationMembers, type OrganizationMember } from "../../core/api/organizations";

/**
 * Members of the selected store. An answer counts only while its store is still the selected
 * one, so a slow answer never fills another store's pane; a failed read keeps what is shown.
 */
export function useStoreMembers(storeId: string | null) {
  const [members, setMembers] = useState<OrganizationMember[]>([]);
  const [loading, setLoading] = useState(false);
  const selectedRef = useRef(storeId);
  selectedRef.current = storeId;

  const reload = useCallback(async () => {
    const asked = selectedRef.current;
    if (!asked) return;
    setLoading(true);
    try {
      const answer = await fetchOrganizationMembers(asked);
      if (selectedRef.current === asked) setMembers(answer);
    } catch {
      // Keep what the pane shows.
    } finally {
      if (selectedRef.current === asked) setLoading(false);
    }
  }, []);

  useEffect(() => {
    setMembers([]);
    if (storeId) void reload();
    else setLoading(false);
  }, [storeId, reload]);

  return { members, loading, reload };
}
