import { useCallback, useEffect, useRef, useState } from "react";
import { fetchEligibleStores, type EligibleStore } from "./approvalCalls";

/** The stores the signed-in user administers, read again for each user; the latest read wins. */
export function useEligibleStores(userId: string | null) {
  const [stores, setStores] = useState<EligibleStore[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const generation = useRef(0);

  const load = useCallback(async () => {
    const current = ++generation.current;
    if (!userId) {
      setStores([]);
      setLoading(false);
      return;
    }
    setLoading(true);
    setError(null);
    const outcome = await fetchEligibleStores();
    if (current !== generation.current) return;
    setLoading(false);
    if (outcome.ok) setStores(outcome.value);
    else {
      setStores([]);
      setError(outcome.error);
    }
  }, [userId]);

  useEffect(() => {
    void load();
  }, [load]);

  return { stores, loading, error, reload: load };
}
