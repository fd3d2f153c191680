import { apiUrl } from "../../core/http/apiUrl";
import { authHeaders, STORE_HEADER } from "../../core/http/authHeaders";
import { isObject, type Draft } from "./normaliseDrafts";

/** The service's price check of a sale: the total and each item's price from the catalogue. */
export interface DraftReceipt {
  total_amount: number;
  items: { quantity: number; price: number }[];
}

/** Whether the total printed on the source and the catalogue's total differ by more than 0.01. */
export function sourceTotalDiffers(sourceTotal: number | null, catalogueTotal: number): boolean {
  // In whole cents, so that a difference of exactly 0.01 never reads as a little more.
  return sourceTotal !== null && Math.abs(Math.round((sourceTotal - catalogueTotal) * 100)) > 1;
}

export const ADMIN_GONE = "Akses admin toko ini tidak tersedia lagi.";
export const PRICES_CHANGED = "Harga atau stok berubah. Hitung ulang dan tinjau transaksi lagi.";
export const NOT_SAVED =
  "Data belum tersimpan. Periksa kolom, produk/SKU, dan stok. Periksa daftar data sebelum mencoba menyimpan ulang.";
export const TOTAL_UNREADABLE = "Total transaksi belum dapat dibaca.";
export const SAVE_UNCERTAIN =
  "Status simpan belum dapat dipastikan. Periksa daftar data sebelum mencoba kembali.";

export interface DraftRequest {
  organizationId: string;
  draft: Draft;
  idempotencyKey: string;
  receipt: DraftReceipt | null;
}

function statusMessage(status: number): string {
  if (status === 403) return ADMIN_GONE;
  if (status === 409) return PRICES_CHANGED;
  return NOT_SAVED;
}

async function send(path: string, request: DraftRequest, confirmed: boolean): Promise<unknown> {
  const headers = await authHeaders({ "content-type": "application/json" });
  headers[STORE_HEADER] = request.organizationId;
  // The AI screens talk to the service directly: a draft is never queued for later.
  const response = await fetch(apiUrl(path), {
    method: "POST",
    headers,
    cache: "no-store",
    body: JSON.stringify({
      organization_id: request.organizationId,
      draft: request.draft,
      confirmed,
      idempotency_key: request.idempotencyKey,
      receipt: request.receipt,
    }),
  });
  if (!response.ok) throw new Error(statusMessage(response.status));
  return response.json().catch(() => null);
}

/** Prices a sale draft from the store's catalogue. */
export async function previewDraft(request: DraftRequest): Promise<DraftReceipt> {
  const body = await send("/ai-chat/draft-preview", request, false);
  const receipt = isObject(body) ? body.receipt : null;
  if (!isObject(receipt) || typeof receipt.total_amount !== "number") {
    throw new Error(TOTAL_UNREADABLE);
  }
  if (!Number.isFinite(receipt.total_amount)) throw new Error(TOTAL_UNREADABLE);
  const items = Array.isArray(receipt.items) ? receipt.items.filter(isObject) : [];
  return {
    total_amount: receipt.total_amount,
    items: items.map((item) => ({ quantity: Number(item.quantity), price: Number(item.price) })),
  };
}

/** Saves the confirmed draft as a new record; answers the record's id. */
export async function commitDraft(request: DraftRequest): Promise<number> {
  const body = await send("/ai-chat/draft-commit", request, true);
  const id = isObject(body) ? body.id : undefined;
  if (typeof id !== "number" || !Number.isInteger(id)) throw new Error(SAVE_UNCERTAIN);
  return id;
}
