// The discount of a corrected sale: its stored text read back into the dialog's modes, and the
// one body member that the chosen mode sends.

export type DiscountMode = "none" | "percent" | "amount" | "code";

export interface DiscountChoice {
  mode: DiscountMode;
  /** The code in mode "code", the number as typed otherwise. */
  value: string;
}

const PERCENT = /^direct:(\d+(?:\.\d+)?)%$/;
const AMOUNT = /^direct:Rp(\d+(?:\.\d+)?)$/;

export function readDiscountText(text: string | null | undefined): DiscountChoice {
  if (!text) return { mode: "none", value: "" };
  const percent = PERCENT.exec(text);
  if (percent?.[1]) return { mode: "percent", value: String(Number(percent[1])) };
  const amount = AMOUNT.exec(text);
  if (amount?.[1]) return { mode: "amount", value: String(Number(amount[1])) };
  return { mode: "code", value: text };
}

export type DiscountMember =
  | { discount_code: string }
  | { discount_percent: number }
  | { discount_amount: number }
  | Record<string, never>;

export function discountMember({ mode, value }: DiscountChoice): DiscountMember {
  if (mode === "code") {
    const code = value.trim();
    return code ? { discount_code: code } : {};
  }
  const number = Number(value);
  if (mode === "none" || !Number.isFinite(number) || number <= 0) return {};
  return mode === "percent"
    ? { discount_percent: Math.min(100, number) }
    : { discount_amount: number };
}
