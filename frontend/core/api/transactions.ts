import { errorMember, fixedText, pathSegment, requestJson, requestVoid } from "../http/request";
import { fetchPage, searchParam, type PageQuery, type PageResult } from "./page";

export type PaymentMethod = "cash" | "qris" | "transfer_bank" | "kredit";

export interface TransactionItem {
  id: number;
  product_id: number;
  product_variation_id: number | null;
  quantity: number;
  price: number;
  product_name: string;
  variation_name: string | null;
}

/** The members of a sale that a correction changes, as the sale's history keeps them. */
export interface SaleSnapshot {
  total_amount: number;
  profit: number | null;
  discount: string | null;
  payment_method: string | null;
  created_at: string;
  items: Pick<
    TransactionItem,
    "product_id" | "product_variation_id" | "product_name" | "variation_name" | "quantity" | "price"
  >[];
}

export interface SaleCorrection {
  id: number;
  corrected_at: string;
  corrected_by: string | null;
  corrected_by_name: string | null;
  before: SaleSnapshot;
  after: SaleSnapshot;
}

export interface Transaction {
  id: number;
  total_amount: number;
  created_at: string;
  discount: string | null;
  profit: number | null;
  payment_method: string | null;
  voided_at: string | null;
  sync_status?: string;
  item_count: number;
  items?: TransactionItem[];
  void_reason?: string | null;
  /** Detail only: how many times the sale was corrected, and the corrections, oldest first. */
  revision?: number;
  corrections?: SaleCorrection[];
}

export interface TransactionSummary {
  total: number;
  totalAmount: number;
  totalProfit: number;
  average: number;
}

/** A sale as the cashier sends it; the service prices it from its own product data. */
export interface SaleRequest {
  idempotency_key?: string;
  [member: string]: unknown;
}

const BASE = "/transactions";

export interface TransactionListQuery {
  offset?: number;
  limit?: number;
  startDate?: string;
  endDate?: string;
  search?: string;
  signal?: AbortSignal;
}

export function fetchTransactions(query: TransactionListQuery = {}): Promise<Transaction[]> {
  return requestJson({
    path: BASE,
    query: {
      offset: query.offset ?? 0,
      limit: query.limit ?? 100,
      start_date: query.startDate,
      end_date: query.endDate,
      search: searchParam(query.search),
    },
    signal: query.signal,
    checkSignalFirst: true,
    failure: fixedText("Failed to fetch transactions"),
  });
}

export function fetchTransaction(id: number, signal?: AbortSignal): Promise<Transaction> {
  return requestJson({
    path: `${BASE}/${pathSegment(id)}`,
    signal,
    failure: fixedText("Failed to fetch transaction"),
  });
}

export function createTransaction(sale: SaleRequest): Promise<Transaction> {
  return requestJson({
    method: "POST",
    path: BASE,
    // A key chosen by the caller (the same cart sent again) wins over the fresh one.
    body: { idempotency_key: crypto.randomUUID(), ...sale },
    failure: errorMember("Pembayaran belum berhasil disimpan. Silakan coba kembali."),
  });
}

export function updateTransaction(id: number, changes: object): Promise<Transaction> {
  return requestJson({
    method: "PATCH",
    path: `${BASE}/${pathSegment(id)}`,
    body: changes,
    failure: errorMember("Perubahan transaksi belum berhasil disimpan."),
  });
}

export function voidTransaction(id: number, reason: string): Promise<void> {
  return requestVoid({
    method: "POST",
    path: `${BASE}/${pathSegment(id)}/void`,
    body: { reason },
    failure: errorMember("Gagal membatalkan transaksi"),
  });
}

export function fetchTransactionsPage(
  query: PageQuery = {},
): Promise<PageResult<Transaction, TransactionSummary>> {
  return fetchPage(BASE, query);
}
