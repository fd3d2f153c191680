const LOGO_TYPES = ["image/png", "image/jpeg", "image/webp"];
export const LOGO_MAX_BYTES = 5 * 1024 * 1024;

/** Why a chosen logo cannot be used, or null when it can. */
export function logoProblem(file: Pick<File, "type" | "size">): string | null {
  if (!LOGO_TYPES.includes(file.type)) return "Gunakan gambar PNG, JPG, atau WebP.";
  if (file.size > LOGO_MAX_BYTES) return "Ukuran logo maksimal 5 MB.";
  return null;
}

/** Text without spaces or at signs, an at sign, text, a dot, text. */
export function looksLikeEmail(text: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text);
}

export type TeamAction = "busy" | "open" | "add" | "alone";

/** What the team step's main button does (and so what it reads). */
export function teamAction(busy: boolean, memberAdded: boolean, email: string): TeamAction {
  if (busy) return "busy";
  if (memberAdded) return "open";
  return email.trim() ? "add" : "alone";
}

export const TEAM_ACTION_LABELS: Record<TeamAction, string> = {
  busy: "Membuka toko…",
  open: "Buka toko",
  add: "Tambahkan & lanjutkan",
  alone: "Lanjut tanpa anggota",
};
