const CODE_MESSAGES: Record<string, string> = {
  invalid_attachment:
    "Lampiran ditolak. Periksa jenis/ukuran file dan pilih model yang mendukung gambar atau PDF; teks, CSV, dan XLSX dapat dipakai dengan model teks.",
  attachment_not_supported:
    "Lampiran ditolak. Periksa jenis/ukuran file dan pilih model yang mendukung gambar atau PDF; teks, CSV, dan XLSX dapat dipakai dengan model teks.",
  invalid_base_url:
    "Base URL harus berupa endpoint HTTPS publik yang dapat diakses server Tavelo, tanpa username, password, query, atau fragmen.",
  provider_redirect:
    "Endpoint AI mengalihkan request. Gunakan Base URL akhir dari dokumentasi penyedia. Pengalihan tidak diikuti agar API key tetap aman.",
  unsupported_model:
    "Nama model belum valid. Gunakan ID model persis seperti yang diberikan penyedia AI.",
  invalid_api_key: "API key ditolak penyedia AI. Periksa key dan akun penyedia Anda.",
  model_unavailable:
    "Endpoint atau model tidak ditemukan. Periksa Base URL, termasuk /v1 bila diperlukan, dan ID model dari penyedia.",
};

const STATUS_MESSAGES: Record<number, string> = {
  400: "Permintaan belum valid. Periksa API key, model, dan pertanyaan Anda.",
  401: "Sesi berakhir. Masuk kembali ke Tavelo untuk melanjutkan chat.",
  403: "Chat hanya tersedia untuk admin toko yang dipilih.",
  404: "Server belum menyediakan chat Asisten AI. Backend perlu diperbarui.",
  413: "Percakapan terlalu panjang. Mulai chat baru, lalu coba lagi.",
  429: "Batas penggunaan AI tercapai. Periksa kuota penyedia atau coba lagi nanti.",
  502: "Penyedia AI belum dapat menjawab. Periksa API key dan akses model, lalu coba lagi.",
  503: "Pemeriksaan koneksi atau DNS penyedia AI sedang tidak tersedia. Coba lagi sebentar lagi.",
  504: "AI membutuhkan waktu terlalu lama. Coba kirim kembali pertanyaan Anda.",
};

const DEFAULT_MESSAGE = "Chat belum dapat diproses. Coba lagi sebentar lagi.";

/** The user's message for a failed chat request: a known code first, then the status. */
export function aiErrorMessage(status: number, code?: string | null): string {
  const byCode = code && Object.hasOwn(CODE_MESSAGES, code) ? CODE_MESSAGES[code] : undefined;
  if (byCode) return byCode;
  return STATUS_MESSAGES[status] ?? DEFAULT_MESSAGE;
}

/** An error whose message is already the text the user sees. */
export class AiChatError extends Error {}
