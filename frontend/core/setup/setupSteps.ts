export type SetupStepKey = "welcome" | "details" | "team";

export interface SetupStep {
  key: SetupStepKey;
  title: string;
  description: string;
  heading: string;
  lead: string;
  footerHint: string;
}

export const SETUP_STEPS: readonly SetupStep[] = [
  {
    key: "welcome",
    title: "Kenali ruang kerja",
    description: "Apa yang bisa Anda lakukan",
    heading: "Selamat datang di Tavelo",
    lead: "Satu ruang kerja untuk menjalankan toko Anda, dari penjualan pertama sampai rekap akhir hari.",
    footerHint: "Belum ada data toko yang dibuat.",
  },
  {
    key: "details",
    title: "Identitas toko",
    description: "Nama toko dan informasi dasar",
    heading: "Buat identitas toko Anda",
    lead: "Cukup isi nama toko untuk mulai. Deskripsi dan logo bersifat opsional.",
    footerHint: "Hanya nama toko yang wajib diisi.",
  },
  {
    key: "team",
    title: "Anggota tim",
    description: "Opsional, bisa ditambahkan nanti",
    heading: "Ingin bekerja bersama tim?",
    lead: "Tambahkan pengguna yang sudah punya akun Tavelo. Jika bekerja sendiri, Anda bisa langsung lanjut.",
    footerHint: "Berikutnya: tambahkan produk pertama.",
  },
];

export function stepIndex(key: SetupStepKey): number {
  return SETUP_STEPS.findIndex((step) => step.key === key);
}
