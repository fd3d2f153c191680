import { Check, UserPlus, UserRound } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { Button } from "../ui/Button";
import { clearNativeSession } from "./nativeSession";
import { listSavedAccounts, type SavedAccount } from "./savedAccounts";
import { checkToken } from "./tokenCheck";
import { nativeSessionToken, setNativeSessionToken } from "./tokenStore";

const ACCOUNT_EXPIRED =
  "Sesi akun ini sudah habis atau koneksi bermasalah. Masuk lagi untuk melanjutkan.";
const HOME_AFTER_SWITCH = "/ringkasan";

/** The profile sheet's accounts on this device (host only): switch between them or add one. */
export function SavedAccountsSwitcher() {
  const navigate = useNavigate();
  const [accounts] = useState(listSavedAccounts);
  const [activeToken] = useState(nativeSessionToken);
  const [checking, setChecking] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const choose = async (account: SavedAccount) => {
    if (checking) return;
    setError(null);
    setChecking(account.id);
    const accepted = await checkToken(account.token);
    if (!accepted) {
      setChecking(null);
      setError(ACCOUNT_EXPIRED);
      return;
    }
    setNativeSessionToken(account.token);
    // A full reload starts every provider, the cart and the offline state anew for the account.
    window.location.assign(HOME_AFTER_SWITCH);
  };

  const addAccount = () => {
    clearNativeSession();
    navigate("/login");
  };

  return (
    <section className="flex flex-col gap-2" aria-labelledby="device-accounts-title">
      <h2 id="device-accounts-title" className="text-sm font-bold text-muted-foreground">
        Akun di perangkat ini
      </h2>
      <ul className="flex flex-col gap-1">
        {accounts.map((account) => {
          const active = account.token === activeToken;
          return (
            <li key={account.id}>
              <button
                type="button"
                disabled={active || checking !== null}
                aria-current={active ? "true" : undefined}
                onClick={() => void choose(account)}
                className="flex w-full items-center gap-3 rounded-md border bg-card px-3 py-2 text-left text-sm font-semibold hover:bg-muted disabled:cursor-default disabled:hover:bg-card"
              >
                <UserRound className="size-4 text-muted-foreground" aria-hidden="true" />
                <span className="min-w-0 flex-1 truncate">{account.email}</span>
                {active ? (
                  <Check className="size-4 text-primary" aria-label="Akun aktif" role="img" />
                ) : checking === account.id ? (
                  <span className="text-xs text-muted-foreground">Memeriksa…</span>
                ) : null}
              </button>
            </li>
          );
        })}
      </ul>
      {error ? (
        <p role="alert" className="text-sm font-medium text-danger">
          {error}
        </p>
      ) : null}
      <Button variant="outline" onClick={addAccount}>
        <UserPlus aria-hidden="true" />
        Tambah akun
      </Button>
    </section>
  );
}
