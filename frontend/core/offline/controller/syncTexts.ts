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
