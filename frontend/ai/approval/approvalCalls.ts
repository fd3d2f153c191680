import { callService, type CallOutcome } from "../mcp/serviceCall";

export interface EligibleStore {
  id: string;
  name: string;
}

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };

const SESSION_NOT_VERIFIED =
  "Sesi Tavelo belum dapat diverifikasi. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.";
const STORES_NOT_LOADED = "Daftar toko belum dapat dimuat. Periksa koneksi Anda, lalu coba lagi.";
const STORES_UNREADABLE = "Daftar toko belum dapat dimuat.";

const DECISION_FAILED = "Izin gagal diproses.";
const DECISION_TIMED_OUT =
  "Server belum merespons. Coba izinkan atau tolak kembali; jika permintaan kedaluwarsa, ulangi koneksi dari aplikasi AI.";
const DECISION_UNREACHABLE = "Izin belum dapat diproses. Periksa koneksi Anda, lalu coba lagi.";

function storeOf(row: unknown): EligibleStore | null {
  if (typeof row !== "object" || row === null) return null;
  const { id, name } = row as Record<string, unknown>;
  if (typeof id !== "string" || !id) return null;
  return { id, name: typeof name === "string" ? name : "" };
}

export function readEligibleStores(outcome: CallOutcome): Outcome<EligibleStore[]> {
  if (outcome.kind !== "answer") return { ok: false, error: STORES_NOT_LOADED };
  if (outcome.status === 401 || outcome.status === 403) {
    return { ok: false, error: SESSION_NOT_VERIFIED };
  }
  if (!outcome.ok) return { ok: false, error: STORES_NOT_LOADED };
  if (!Array.isArray(outcome.body)) return { ok: false, error: STORES_UNREADABLE };
  const stores = outcome.body.map(storeOf).filter((store): store is EligibleStore => !!store);
  return { ok: true, value: stores };
}

// The address comes from a client that registered itself; a script address must never run here.
const SCRIPT_SCHEMES = /^\s*(javascript|data|vbscript):/i;

function member(body: unknown, name: string): string | null {
  if (typeof body !== "object" || body === null) return null;
  const value = (body as Record<string, unknown>)[name];
  return typeof value === "string" && value ? value : null;
}

/** The address to continue at after the decision, or the text explaining why there is none. */
export function readDecision(outcome: CallOutcome): Outcome<string> {
  if (outcome.kind === "timeout") return { ok: false, error: DECISION_TIMED_OUT };
  if (outcome.kind === "unreachable") return { ok: false, error: DECISION_UNREACHABLE };
  const redirect = outcome.ok ? member(outcome.body, "redirect") : null;
  if (redirect && !SCRIPT_SCHEMES.test(redirect)) return { ok: true, value: redirect };
  return { ok: false, error: member(outcome.body, "error") ?? DECISION_FAILED };
}

export async function fetchEligibleStores(): Promise<Outcome<EligibleStore[]>> {
  return readEligibleStores(await callService({ path: "/ai-connect/eligible-stores" }));
}

/** Allows access for the store, or refuses it when no store is given. */
export async function sendDecision(
  ticket: string,
  storeId: string | null,
): Promise<Outcome<string>> {
  const body = storeId
    ? { ticket, organization_id: storeId, approved: true }
    : { ticket, approved: false };
  return readDecision(await callService({ method: "POST", path: "/oauth/approve", body }));
}

/** The store offered first: the user's pick, else the active store, else the first listed. */
export function offeredStore(
  stores: readonly EligibleStore[],
  chosenId: string | null,
  activeId: string | null,
): string | null {
  const listed = (id: string | null) => id !== null && stores.some((store) => store.id === id);
  if (listed(chosenId)) return chosenId;
  if (listed(activeId)) return activeId;
  return stores[0]?.id ?? null;
}
