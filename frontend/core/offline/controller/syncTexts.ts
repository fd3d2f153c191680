export const CONNECTION_LOST_NOTICE = "Koneksi terputus. Perubahan disimpan di perangkat ini.";
export const CONNECTION_BACK_NOTICE =
  "Koneksi tersedia kembali. Konfirmasi sync untuk memperbarui data.";
export const MANUAL_UNREACHABLE_NOTICE =
  "Koneksi belum tersedia. Data lokal aman; coba Sync lagi setelah terhubung.";
export const SYNC_FAILED = "Sync gagal. Data lokal tetap tersimpan.";
export const ONLINE_MODE_NOTICE = "Mode online aktif.";
export const OFFLINE_MODE_NOTICE = "Mode offline aktif. Perubahan akan disimpan lokal.";
export const MODE_UNCHANGED = "Mode belum dapat diubah.";
export const BACKUP_FAILED = "Cadangan belum dapat dibuat.";

export function syncedText(count: number): string {
  return `Sync selesai. ${count} perubahan dikirim; data offline diperbarui.`;
}

export const REFUSED_TITLE = "Perubahan ditolak server";
export const REFUSED_HINT =
  "Buang perubahan ini (data server dipakai; cadangan antrean diunduh lebih dulu) atau ulangi di atas data server. Sisa antrean lalu dikirim berurutan.";
export const REFUSED_GONE_HINT =
  "Buang perubahan ini (cadangan antrean diunduh lebih dulu). Sisa antrean lalu dikirim berurutan.";
export const DROP_CHANGE = "Buang perubahan";
export const REDO_CHANGE = "Ulangi di data server";
export const DROPPED_NOTICE =
  "Perubahan dibuang; data server dipakai. Sisa antrean dikirim saat sync berikutnya.";
export const REDONE_NOTICE =
  "Perubahan akan dikirim ulang di atas data server saat sync berikutnya.";
export const REFUSAL_UNSETTLED = "Perubahan belum dapat diselesaikan.";

const NOUNS = { products: "produk", discounts: "diskon", expenses: "pengeluaran" } as const;

/** "Ubah produk #7 (Teh)": which change the service refused, as the user knows it. */
export function refusedChangeText(change: {
  resource: string;
  method: string;
  id: number;
  label: string | null;
}): string {
  const action = change.method === "DELETE" ? "Hapus" : "Ubah";
  const noun = NOUNS[change.resource as keyof typeof NOUNS] ?? change.resource;
  return `${action} ${noun} #${change.id}${change.label ? ` (${change.label})` : ""}`;
}
