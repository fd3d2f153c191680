import { readErrorMember } from "../http/readErrorText";
import { requestJson } from "../http/request";

export interface SummaryDay {
  date: string;
  revenue: number;
  profit: number;
  expenses: number;
}

export interface ProductPerformance {
  product_id: number;
  product_name: string;
  total_revenue: number;
  quantity_sold: number;
}

export interface SummaryDocument {
  total_revenue: number;
  total_profit: number;
  average_transaction: number;
  /** Sales that count in the period; documents made before the service sent it lack it. */
  total_transactions?: number;
  total_expenses: number;
  chart_data: SummaryDay[];
  top_5_products: ProductPerformance[];
  underperforming_products: ProductPerformance[];
}

const UNREACHABLE = "Tidak dapat terhubung ke layanan Ringkasan. Periksa koneksi lalu coba lagi.";
const STATUS_TEXTS: Record<number, string> = {
  401: "Sesi Anda berakhir. Masuk kembali untuk melihat Ringkasan.",
  403: "Akun Anda tidak memiliki akses admin ke Ringkasan toko ini.",
};
const OTHER_FAILURE = "Ringkasan belum dapat dimuat. Periksa koneksi lalu coba lagi.";

/**
 * The store's figures for a period of the device's calendar dates (YYYY-MM-DD), or for all
 * time. The service places sales on days by the device's current offset from UTC.
 */
export function fetchSummary(startDate?: string, endDate?: string): Promise<SummaryDocument> {
  return requestJson({
    path: "/summary",
    query: {
      start_date: startDate || undefined,
      end_date: endDate || undefined,
      utc_offset: -new Date().getTimezoneOffset(),
    },
    unreachable: UNREACHABLE,
    failure: async (response) =>
      STATUS_TEXTS[response.status] ?? readErrorMember(response, OTHER_FAILURE),
  });
}
