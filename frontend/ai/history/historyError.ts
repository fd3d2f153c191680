const CONFLICT =
  "Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum melanjutkan.";
const NOT_SYNCED =
  "Riwayat belum tersinkron. Percakapan sesi ini tetap tersedia; coba sinkronkan lagi.";

/** A history call that failed; `status` 0 when no answer arrived at all. */
export class HistoryError extends Error {
  constructor(readonly status: number) {
    super(status === 409 ? CONFLICT : NOT_SYNCED);
    this.name = "HistoryError";
  }
}
