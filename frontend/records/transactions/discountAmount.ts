import type { Discount } from "../../core/api/discounts";
import type { Transaction } from "../../core/api/transactions";

/** A discount text that names a code, not a direct discount ("direct:10%", "direct:Rp5000"). */
export const isDiscountCode = (discount: string | null | undefined): discount is string =>
  Boolean(discount) && !discount?.startsWith("direct:");

/** The discount's amount as the detail shows it; 0 until the code's record has been read. */
export function detailDiscountAmount(
  sale: Pick<Transaction, "discount" | "items">,
  record: Pick<Discount, "type" | "percentage" | "product_id"> | null,
): number {
  if (!isDiscountCode(sale.discount) || !record) return 0;
  const items = sale.items ?? [];
  const subtotal = (lines: typeof items) =>
    lines.reduce((sum, item) => sum + item.price * item.quantity, 0);
  if (record.type === "for_all_item") return (subtotal(items) * record.percentage) / 100;
  if (record.type === "individual_item") {
    const own = items.filter((item) => item.product_id === record.product_id);
    return (subtotal(own) * record.percentage) / 100;
  }
  return 0;
}
