import { CHATGPT, type OutsideApp } from "./outsideApps";

const CHATGPT_STEPS =
  " Di Plugins, pilih + → Add custom MCP server, tempel URL, pilih OAuth, lalu Create as a plugin dan pasang Tavelo.";

/** What is left to do while the launched application has not connected yet. */
export function pendingNote(app: OutsideApp): string {
  const steps = app === CHATGPT ? CHATGPT_STEPS : "";
  return `Pemasangan ${app} belum selesai. Lanjutkan Connect dan otorisasi di aplikasi AI.${steps} Koneksi diperbarui saat Anda kembali ke Tavelo.`;
}

export function revokedNote(name: string): string {
  return `Koneksi ${name} sudah dicabut. Di pengaturan aplikasi AI yang dipakai, pilih Tavelo lalu Connect atau Hubungkan ulang untuk memulai OAuth baru. Koneksi lama tetap terputus. Jika aplikasi belum ada, ikuti panduan pemasangan di samping.`;
}
