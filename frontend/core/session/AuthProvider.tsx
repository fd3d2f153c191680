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
import { isNativeHost } from "../environment/isNativeHost";
import { authClient } from "./authClient";
import { clearNativeSession } from "./nativeSession";
import { forgetAccount } from "./savedAccounts";
import { endServerSession } from "./serverSession";
import { loadSession, type LoadedSession } from "./sessionLoad";
import type { SessionInfo, SessionUser } from "./sessionTypes";
import { bridgeStoredToken } from "./storedTokenBridge";
import { nativeSessionToken } from "./tokenStore";

export interface AuthState {
  user: SessionUser | null;
  session: SessionInfo | null;
  loading: boolean;
  signOut(): Promise<void>;
  refreshSession(): Promise<void>;
}

const AuthContext = createContext<AuthState | null>(null);

async function endSession(token: string | null): Promise<void> {
  try {
    if (isNativeHost() && token) {
      await endServerSession(token);
    } else {
      await bridgeStoredToken().catch(() => undefined);
      await authClient().signOut();
    }
  } catch {
    // Signing out locally must work even when the service cannot be told.
  }
}

export function AuthProvider({ children }: { children: ReactNode }) {
  const [loaded, setLoaded] = useState<LoadedSession | null>(null);
  const [loading, setLoading] = useState(true);
  // Every load and sign-out takes a new number; an answer whose number is no longer the
  // latest is dropped, so a slow early answer never overwrites a later one.
  const generation = useRef(0);

  const refreshSession = useCallback(async () => {
    const run = ++generation.current;
    const isCurrent = () => run === generation.current;
    let result: LoadedSession | null = null;
    try {
      result = await loadSession(isCurrent);
    } catch {
      result = null;
    }
    if (!isCurrent()) return;
    setLoaded(result);
    setLoading(false);
  }, []);

  const signOut = useCallback(async () => {
    const run = ++generation.current;
    const token = nativeSessionToken();
    await endSession(token);
    if (isNativeHost() && token) forgetAccount(token);
    if (run !== generation.current || nativeSessionToken() !== token) return;
    clearNativeSession();
    setLoaded(null);
    setLoading(false);
  }, []);

  useEffect(() => {
    void refreshSession();
    // Another window of the client signed in, out or switched accounts.
    const onStorage = () => void refreshSession();
    window.addEventListener("storage", onStorage);
    return () => {
      window.removeEventListener("storage", onStorage);
      generation.current += 1;
    };
  }, [refreshSession]);

  const value = useMemo<AuthState>(
    () => ({
      user: loaded?.user ?? null,
      session: loaded?.session ?? null,
      loading,
      signOut,
      refreshSession,
    }),
    [loaded, loading, signOut, refreshSession],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthState {
  const state = useContext(AuthContext);
  if (!state) throw new Error("useAuth must be used within an AuthProvider");
  return state;
}
