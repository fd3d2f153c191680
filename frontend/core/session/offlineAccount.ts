// The sessions open and close the signed-in account in the host's offline layer and ask it
// whether the device works locally. The offline layer registers itself here when it starts;
// until then the only local-mode signal is the web view being offline.

export interface OfflineAccountLayer {
  /** Opens the account's device data (snapshot, change queue) for this user id. */
  openAccount(userId: string): void | Promise<void>;
  /** Closes the open account, if any. */
  closeAccount(): void | Promise<void>;
  /** Offline mode chosen by the user, the service unreachable, or the web view offline. */
  isLocalMode(): boolean;
  /** Notes that a request to the service failed for lack of a connection. */
  markConnectionLost(): void;
}

const webViewOnly: OfflineAccountLayer = {
  openAccount() {},
  closeAccount() {},
  isLocalMode: () => typeof navigator !== "undefined" && navigator.onLine === false,
  markConnectionLost() {},
};

let layer: OfflineAccountLayer = webViewOnly;

export function setOfflineAccountLayer(next: OfflineAccountLayer | null): void {
  layer = next ?? webViewOnly;
}

export function offlineAccountLayer(): OfflineAccountLayer {
  return layer;
}
