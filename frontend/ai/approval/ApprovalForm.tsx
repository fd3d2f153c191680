import { useState } from "react";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { useAuth } from "../../core/session";
import { Button } from "../../core/ui/Button";
import { ErrorState } from "../../core/ui/ErrorState";
import { Field } from "../../core/ui/Field";
import { Select } from "../../core/ui/Select";
import { LoadingScreen } from "../../core/ui/Spinner";
import { offeredStore, sendDecision } from "./approvalCalls";
import { grantsWrite, type TicketPayload } from "./approvalTicket";
import { useEligibleStores } from "./useEligibleStores";

interface ApprovalFormProps {
  ticket: string;
  payload: TicketPayload;
  /** Continues at the outside application's address. */
  onDecided: (redirect: string) => void;
}

/** Where the grant goes, since the name shown above is only what the application says it is. */
function Destination({ host }: { host: string | null }) {
  return (
    <p className="rounded-md border border-warning/40 bg-warning/5 p-3 text-sm">
      {host ? (
        <>
          Akses dikirim ke <strong className="break-all font-semibold">{host}</strong>.{" "}
        </>
      ) : null}
      Nama aplikasi ini disebutkan oleh aplikasi itu sendiri. Izinkan hanya jika alamat ini milik
      aplikasi AI yang sedang Anda hubungkan.
    </p>
  );
}

function GrantedAccess({ write }: { write: boolean }) {
  return (
    <section
      aria-label="Akses yang diberikan"
      className="rounded-md border bg-muted/40 p-3 text-left"
    >
      <h2 className="text-sm font-semibold">Akses yang diberikan</h2>
      <ul className="mt-1 list-disc pl-5 text-sm text-muted-foreground">
        <li>Membaca produk, stok, transaksi, penjualan, diskon, dan pengeluaran.</li>
        {write ? (
          <li>
            Menambah atau mengedit produk, variasi, diskon, pengeluaran, dan stok. Perubahan dapat
            langsung dijalankan dari aplikasi AI.
          </li>
        ) : null}
      </ul>
    </section>
  );
}

export function ApprovalForm({ ticket, payload, onDecided }: ApprovalFormProps) {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const eligible = useEligibleStores(user?.id ?? null);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [sendError, setSendError] = useState<string | null>(null);
  const storeId = offeredStore(eligible.stores, chosenId, currentOrganization?.id ?? null);

  const decide = async (approvedStore: string | null) => {
    setSending(true);
    setSendError(null);
    const outcome = await sendDecision(ticket, approvedStore);
    if (outcome.ok) {
      onDecided(outcome.value);
      return;
    }
    setSending(false);
    setSendError(outcome.error);
  };

  return (
    <div className="flex w-full flex-col gap-4 text-left">
      <h1 className="text-center text-xl font-extrabold">
        Izinkan {payload.clientName || "aplikasi AI"} mengakses Tavelo?
      </h1>
      <p className="text-sm text-muted-foreground">
        Masuk sebagai {user?.email}. Pilih toko yang ingin dihubungkan. Akses ini bisa diputuskan
        kapan saja dari menu Asisten AI.
      </p>
      <Destination host={payload.redirectHost} />
      {eligible.loading ? (
        <LoadingScreen text="Memuat toko yang Anda administrasikan…" className="min-h-24" />
      ) : eligible.error ? (
        <ErrorState
          message={eligible.error}
          retryLabel="Coba lagi"
          onRetry={() => void eligible.reload()}
        />
      ) : eligible.stores.length === 0 ? (
        <p className="text-sm">
          Akun ini belum menjadi admin toko. Gunakan akun admin toko untuk mengizinkan akses, atau
          tolak permintaan ini untuk kembali ke aplikasi AI.
        </p>
      ) : (
        <Field label="Toko">
          <Select
            value={storeId ?? ""}
            onValueChange={setChosenId}
            disabled={sending}
            options={eligible.stores.map((store) => ({ value: store.id, label: store.name }))}
          />
        </Field>
      )}
      <GrantedAccess write={grantsWrite(payload)} />
      {sendError ? (
        <p role="alert" className="rounded-md border border-danger/30 bg-danger/5 p-3 text-sm">
          {sendError}
        </p>
      ) : null}
      <div className="flex justify-end gap-2">
        <Button variant="outline" disabled={!user || sending} onClick={() => void decide(null)}>
          Tolak
        </Button>
        <Button
          disabled={!storeId || eligible.loading || sending}
          onClick={() => void decide(storeId)}
        >
          Izinkan akses
        </Button>
      </div>
    </div>
  );
}
