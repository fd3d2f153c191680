import { isNativeHost } from "../environment/isNativeHost";
import { setRequestRouter } from "../http/apiFetch";
import { setOfflineAccountLayer } from "../session/offlineAccount";
import { closeOfflineAccount } from "./account";
import { setChangeSender } from "./changeSender";
import { isLocalMode, setConnected } from "./offlineStatus";
import { routeRequest } from "./routeRequest";
import { openOfflineAccount } from "./storeStatus";
import { acceptChange } from "./sync/acceptChange";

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
