import { isNativeHost } from "../core/environment/isNativeHost";
import { setRequestRouter } from "../core/http/apiFetch";
import { closeOfflineAccount } from "../core/offline/account";
import { setChangeSender } from "../core/offline/changeSender";
import { isLocalMode, setConnected } from "../core/offline/offlineStatus";
import { routeRequest } from "../core/offline/routeRequest";
import { openOfflineAccount } from "../core/offline/storeStatus";
import { acceptChange } from "../core/offline/sync/acceptChange";
import { setOfflineAccountLayer } from "../core/session/offlineAccount";

/**
 * Inside the host, lets the sessions open and close accounts on the device and routes every
 * REST request through the offline layer. A browser never uses it.
 */
export function installOfflineLayer(): void {
  if (!isNativeHost()) return;
  setOfflineAccountLayer({
    openAccount: openOfflineAccount,
    closeAccount: closeOfflineAccount,
    isLocalMode,
    markConnectionLost: () => setConnected(false),
  });
  setRequestRouter(routeRequest);
  setChangeSender(acceptChange);
}
