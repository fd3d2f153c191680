import { Suspense, useCallback, useEffect } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { useOrganization, useRole } from "../organization/OrganizationProvider";
import { useAuth } from "../session/AuthProvider";
import { FirstStoreSetup } from "../setup/FirstStoreSetup";
import { LoadingScreen } from "../ui/Spinner";
import { allowedNavItems, currentPageKey, navItem } from "./navigation";
import { NarrowLayout } from "./narrow/NarrowLayout";
import { useSetupMode } from "./setupMode";
import { useWideLayout } from "./useMediaQuery";
import { useScreenRemount } from "./useScreenRemount";
import { WideLayout } from "./wide/WideLayout";
import { WorkspaceStatus } from "./WorkspaceStatus";

/** Chooses between the first-store setup, the workspace status and the layout with a screen. */
export function AppLayout() {
  const { user, loading: sessionLoading } = useAuth();
  const stores = useOrganization();
  const { refreshOrganizations } = stores;
  const role = useRole();
  const wide = useWideLayout();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [setupMode, setSetupMode] = useSetupMode();
  const page = currentPageKey(pathname);
  const { count, remount } = useScreenRemount(page);

  const needsSetup =
    Boolean(user) &&
    !sessionLoading &&
    !stores.loading &&
    !stores.error &&
    !stores.currentOrganization &&
    stores.organizations.length === 0;

  // Once shown, the setup stays until it finishes, even while the new store is being loaded.
  useEffect(() => {
    if (needsSetup) setSetupMode(true);
  }, [needsSetup, setSetupMode]);
  useEffect(() => () => setSetupMode(false), [setSetupMode]);

  const finishSetup = useCallback(() => {
    setSetupMode(false);
    navigate("/produk", { replace: true });
  }, [navigate, setSetupMode]);

  const refresh = useCallback(async () => {
    await refreshOrganizations().catch(() => undefined);
    remount();
  }, [refreshOrganizations, remount]);

  if (setupMode || needsSetup) return <FirstStoreSetup onFinished={finishSetup} />;

  // A reload of the stores behind an open workspace (pull-to-refresh, store switch) keeps the
  // layout; only the first load and failures take the whole window.
  const firstLoad = sessionLoading || (stores.loading && !stores.currentOrganization);
  if (firstLoad || stores.error) {
    return (
      <WorkspaceStatus
        error={stores.error}
        onRetry={() => void refreshOrganizations().catch(() => undefined)}
      />
    );
  }

  const items = allowedNavItems(role === "admin");
  // A fresh boundary per screen, so a screen whose chunk is still loading shows the fallback
  // even when the router renders the navigation as a transition.
  const screen = (
    <div key={`${pathname}:${count}`} data-testid="screen" className="contents">
      <Suspense fallback={<LoadingScreen text="Memuat halaman..." />}>
        <Outlet />
      </Suspense>
    </div>
  );

  if (wide) {
    return (
      <WideLayout items={items} current={page}>
        {screen}
      </WideLayout>
    );
  }
  return (
    <NarrowLayout
      title={page ? navItem(page).title : "tavelo"}
      items={items}
      current={page}
      onRefresh={refresh}
    >
      {screen}
    </NarrowLayout>
  );
}
