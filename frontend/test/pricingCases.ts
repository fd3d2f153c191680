import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import type { Catalogue } from "../core/pricing/pricing";

// The sale pricing cases written for the service and the client alike (testdata/pricing.json);
// the cart, the device's local sales and the service must agree with every case.

export interface StockAfter {
  product_id: number;
  product_variation_id: number | null;
  stock: number;
}

export interface SharedPricingCase {
  name: string;
  catalogue: Catalogue;
  sale: Record<string, unknown>;
  expect:
    | { error: { kind: string; service: string; device: string } }
    | {
        total_amount: number;
        profit: number;
        discount: string | null;
        items: object[];
        stock_after: StockAfter[];
      };
}

export const sharedPricingCases = (
  JSON.parse(readFileSync(resolve(__dirname, "../../testdata/pricing.json"), "utf8")) as {
    cases: SharedPricingCase[];
  }
).cases;
