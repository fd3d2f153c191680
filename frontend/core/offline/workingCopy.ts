import type { StoreSnapshot } from "./records";
import { carryTouches } from "./touchedRows";

/**
 * A copy of the snapshot whose lists, queue and accepted sales can change without changing
 * `current`. Rows are shared with it: a change replaces a row, never edits it in place.
 */
export function workingCopy(current: StoreSnapshot): StoreSnapshot {
  const snapshot: StoreSnapshot = {
    ...current,
    rows: {
      products: current.rows.products.slice(),
      discounts: current.rows.discounts.slice(),
      expenses: current.rows.expenses.slice(),
      transactions: current.rows.transactions.slice(),
    },
    queue: structuredClone(current.queue),
    completed: { ...current.completed },
  };
  carryTouches(current, snapshot);
  return snapshot;
}
