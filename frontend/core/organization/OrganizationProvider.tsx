import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import type { MemberRole } from "../api/organizations";
import { setActiveOrganization } from "../api/organizations";
import { useAuth } from "../session/AuthProvider";
import { clearBrowserActiveStore, setBrowserActiveStore } from "./browserActiveStore";
import { loadOrganizations } from "./loadOrganizations";
import type { Organization } from "./organizationTypes";

export const STORES_NOT_LOADED =
  "Data toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.";

export interface OrganizationState {
  currentOrganization: Organization | null;
  organizations: Organization[];
  loading: boolean;
  error: string | null;
  organizationChangeKey: number;
  setCurrentOrganization(organization: Organization | null): Promise<void>;
  refreshOrganizations(wantedId?: string): Promise<void>;
}

const OrganizationContext = createContext<OrganizationState | null>(null);

export function OrganizationProvider({ children }: { children: ReactNode }) {
  const { user, loading: sessionLoading } = useAuth();
  const userId = user?.id ?? null;
  const [organizations, setOrganizations] = useState<Organization[]>([]);
  const [currentOrganization, setCurrent] = useState<Organization | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [loadedUserId, setLoadedUserId] = useState<string | null>(null);
  const [organizationChangeKey, setChangeKey] = useState(0);
  // A newer load makes every older one publish nothing.
  const generation = useRef(0);
  const previousUserId = useRef<string | null>(null);

  const refreshOrganizations = useCallback(
    async (wantedId?: string) => {
      if (!userId) {
        if (sessionLoading) return;
        generation.current += 1;
        previousUserId.current = null;
        clearBrowserActiveStore();
        setOrganizations([]);
        setCurrent(null);
        setError(null);
        setRunning(false);
        setLoadedUserId(null);
        return;
      }
      const run = ++generation.current;
      const isCurrent = () => run === generation.current;
      if (previousUserId.current !== userId) {
        clearBrowserActiveStore();
        setOrganizations([]);
        setCurrent(null);
        previousUserId.current = userId;
      }
      setRunning(true);
      setError(null);
      try {
        const loaded = await loadOrganizations(wantedId);
        if (!isCurrent()) return;
        setBrowserActiveStore(loaded.current?.id ?? null);
        setOrganizations(loaded.organizations);
        setCurrent(loaded.current);
      } catch (failure) {
        if (isCurrent()) setError(STORES_NOT_LOADED);
        throw failure;
      } finally {
        if (isCurrent()) {
          setRunning(false);
          setLoadedUserId(userId);
        }
      }
    },
    [userId, sessionLoading],
  );

  const setCurrentOrganization = useCallback(
    async (organization: Organization | null) => {
      if (!organization) {
        await setActiveOrganization(null);
        clearBrowserActiveStore();
        setCurrent(null);
      } else {
        await setActiveOrganization(organization.id);
        await refreshOrganizations(organization.id);
      }
      setChangeKey((key) => key + 1);
    },
    [refreshOrganizations],
  );

  useEffect(() => {
    refreshOrganizations().catch(() => undefined);
  }, [refreshOrganizations]);

  useEffect(
    () => () => {
      generation.current += 1;
    },
    [],
  );

  const loading = sessionLoading || running || (userId !== null && loadedUserId !== userId);
  const value = useMemo<OrganizationState>(
    () => ({
      currentOrganization,
      organizations,
      loading,
      error,
      organizationChangeKey,
      setCurrentOrganization,
      refreshOrganizations,
    }),
    [
      currentOrganization,
      organizations,
      loading,
      error,
      organizationChangeKey,
      setCurrentOrganization,
      refreshOrganizations,
    ],
  );

  return <OrganizationContext.Provider value={value}>{children}</OrganizationContext.Provider>;
}

export function useOrganization(): OrganizationState {
  const state = useContext(OrganizationContext);
  if (!state) throw new Error("useOrganization must be used within an OrganizationProvider");
  return state;
}

/** The signed-in user's role in the active store, or null. */
export function useRole(): MemberRole | null {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  if (!user) return null;
  const member = currentOrganization?.members?.find((entry) => entry.userId === user.id);
  return member?.role ?? null;
}
