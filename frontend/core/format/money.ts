const RUPIAH_GROUPING = new Intl.NumberFormat("id-ID");

/** "Rp " and the amount grouped for id-ID (dots between thousands), no forced decimals. */
export function formatRupiah(amount: number | null | undefined): string {
  const value = typeof amount === "number" && Number.isFinite(amount) ? amount : 0;
  return `Rp ${RUPIAH_GROUPING.format(value)}`;
}

/** The amount grouped for id-ID without the currency mark, as money fields show it. */
export function groupRupiahDigits(amount: number): string {
  return RUPIAH_GROUPING.format(amount);
}
