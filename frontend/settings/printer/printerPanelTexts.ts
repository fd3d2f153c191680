import type { PrintTransportKind } from "../../printing/transport/printTransport";

// What the panel tells the user depends on the road a receipt takes from this device.

interface KindTexts {
  introduction: string;
  /** Shown under "Belum ada printer yang ditampilkan". */
  emptyHint: string;
}

const HOST_TEXTS: KindTexts = {
  introduction:
    "Pilih printer Bluetooth dari daftar (sama seperti di Android), lalu Hubungkan dan tes cetak. Jangan buka printer yang sama di Chrome/Dia.",
  emptyHint:
    "Pastikan printer menyala dan sudah dipasangkan di Bluetooth sistem, lalu klik Hubungkan untuk menampilkan pilihan printer.",
};

export const KIND_TEXTS: Readonly<Record<PrintTransportKind, KindTexts>> = {
  android: {
    introduction:
      "Pilih printer yang sudah dipasangkan di pengaturan Bluetooth Android. Hubungkan, lalu tes cetak.",
    emptyHint:
      "Tekan Hubungkan printer untuk memberi izin dan menampilkan perangkat yang sudah dipasangkan di Android.",
  },
  desktop: HOST_TEXTS,
  agent: HOST_TEXTS,
  browser: {
    introduction:
      "Untuk Mac/Windows, buka aplikasi Tavelo agar cetak Bluetooth andal. Web Serial di browser sering gagal karena Chrome mengunci port.",
    emptyHint:
      "Buka aplikasi Tavelo untuk Mac/Windows, atau pasangkan printer di sistem lalu klik Hubungkan.",
  },
};

export const TEST_SENT =
  "Data tes terkirim. Koneksi tetap terbuka — cetak struk di Transaksi sekarang.";
export const AGENT_NOTE =
  "Agen cetak Tavelo aktif. Printer dipegang aplikasi desktop, bukan browser.";
export const BROWSER_ONLY_NOTE =
  "Cetak Bluetooth andal lewat aplikasi Tavelo untuk Mac/Windows. Biarkan aplikasi itu tetap terbuka jika kamu memakai browser.";
