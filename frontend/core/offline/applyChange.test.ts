import { describe, expect, it } from "vitest";
import {
  sharedPricingCases,
  type SharedPricingCase,
  type StockAfter,
} from "../../test/pricingCases";
import { applyChange } from "./applyChange";
import { defaultSnapshot, type Row, type StoreSnapshot } from "./records";

const clock = { now: "2026-12-10T05:00:00.000Z", newKey: () => "new-key" };

function readySnapshot(catalogue: SharedPricingCase["catalogue"]): StoreSnapshot {
  const snapshot = defaultSnapshot();
  snapshot.rows.products = structuredClone(catalogue.products) as unknown as Row[];
  snapshot.rows.discounts = structuredClone(catalogue.discounts) as unknown as Row[];
  snapshot.readyAt = "2026-12-01T00:00:00.000Z";
  return snapshot;
}

function stockOf(snapshot: StoreSnapshot, holder: StockAfter): unknown {
  const product = snapshot.rows.products.find((row) => row.id === holder.product_id);
  if (holder.product_variation_id === null) return product?.stock;
  const variations = (product?.variations as Row[] | undefined) ?? [];
  return variations.find((variation) => variation.id === holder.product_variation_id)?.stock;
}

describe("a sale recorded on the device, priced by the shared cases", () => {
  it.each(sharedPricingCases.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    const snapshot = readySnapshot(c.catalogue);
    const request = { resource: "transactions", method: "POST", body: c.sale } as const;
    if ("error" in c.expect) {
      const untouched = structuredClone(snapshot);
      expect(() => applyChange(snapshot, request, clock)).toThrow(c.expect.error.device);
      expect(snapshot).toEqual(untouched);
      return;
    }
    const entry = applyChange(snapshot, request, clock);
    expect(entry.result).toMatchObject({
      id: -1,
      total_amount: c.expect.total_amount,
      profit: c.expect.profit,
      discount: c.expect.discount,
      created_at: clock.now,
      sync_status: "pending",
    });
    expect(entry.body.offline_receipt).toMatchObject({
      total_amount: c.expect.total_amount,
      profit: c.expect.profit,
    });
    const items = entry.result.items as object[];
    expect(items).toHaveLength(c.expect.items.length);
    c.expect.items.forEach((item, index) => expect(items[index]).toMatchObject(item));
    for (const holder of c.expect.stock_after) expect(stockOf(snapshot, holder)).toBe(holder.stock);
    expect(snapshot.queue).toEqual([entry]);
    expect(snapshot.nextId).toBe(-2);
  });
});
