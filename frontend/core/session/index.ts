// The session operations other parts of the client use.
export { AuthProvider, useAuth, type AuthState } from "./AuthProvider";
export { authClient, type AuthClient } from "./authClient";
export { callHost } from "./callHost";
export { fetchAuthSession } from "./fetchAuthSession";
export {
  clearNativeSession,
  refreshNativeSession,
  storeSessionToken,
  type TokenCarrier,
} from "./nativeSession";
export { setOfflineAccountLayer, type OfflineAccountLayer } from "./offlineAccount";
export { rememberReturnPath, returnPath, RETURN_TO_KEY } from "./returnPath";
export { forgetAccount, listSavedAccounts, saveAccount, type SavedAccount } from "./savedAccounts";
export { endServerSession } from "./serverSession";
export type { AuthSessionResult, SessionInfo, SessionUser } from "./sessionTypes";
export { bridgeStoredToken } from "./storedTokenBridge";
export { checkToken } from "./tokenCheck";
export {
  hasNativeSession,
  nativeSessionToken,
  requireNativeToken,
  setNativeSessionToken,
} from "./tokenStore";
