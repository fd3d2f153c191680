import { UserRound } from "lucide-react";
import type { SavedAccount } from "../session/savedAccounts";
import { Spinner } from "../ui/Spinner";

interface SavedAccountListProps {
  accounts: SavedAccount[];
  /** The account being checked, by id. */
  checking: string | null;
  disabled: boolean;
  onChoose(account: SavedAccount): void;
}

/** The accounts already signed in on this device, to continue with one tap. */
export function SavedAccountList({
  accounts,
  checking,
  disabled,
  onChoose,
}: SavedAccountListProps) {
  if (accounts.length === 0) return null;
  return (
    <section className="flex flex-col gap-2" aria-labelledby="saved-accounts-title">
      <h2 id="saved-accounts-title" className="text-sm font-bold text-muted-foreground">
        Akun tersimpan
      </h2>
      <ul className="flex flex-col gap-2">
        {accounts.map((account) => (
          <li key={account.id}>
            <button
              type="button"
              disabled={disabled}
              onClick={() => onChoose(account)}
              className="flex w-full items-center gap-3 rounded-md border bg-card px-3 py-2 text-left text-sm font-semibold hover:bg-muted disabled:opacity-60"
            >
              <UserRound className="size-4 text-muted-foreground" aria-hidden="true" />
              <span className="min-w-0 flex-1 truncate">{account.email}</span>
              {checking === account.id ? <Spinner size="sm" /> : null}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
