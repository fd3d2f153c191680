import type { SaleCorrection, SaleSnapshot } from "../../core/api/transactions";
import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";

const itemsText = (snapshot: SaleSnapshot): string =>
  snapshot.items.map((item) => `${item.quantity} ${item.product_name}`).join(", ");

/** Who corrected the sale when, and what it held before and after; hidden when never corrected. */
export function CorrectionHistory({ corrections }: { corrections: SaleCorrection[] }) {
  if (corrections.length === 0) return null;
  return (
    <details className="rounded-md border px-3 py-2" data-testid="correction-history">
      <summary className="cursor-pointer font-medium">
        Riwayat koreksi ({corrections.length})
      </summary>
      <ol className="mt-2 flex flex-col gap-2 text-xs">
        {corrections.map((entry) => (
          <li key={entry.id}>
            <p className="font-medium">
              {formatDateTime(entry.corrected_at, "full")} oleh {entry.corrected_by_name ?? "-"}
            </p>
            <p className="text-muted-foreground">
              Sebelum: {itemsText(entry.before)} · {formatRupiah(entry.before.total_amount)}
            </p>
            <p>
              Sesudah: {itemsText(entry.after)} · {formatRupiah(entry.after.total_amount)}
            </p>
          </li>
        ))}
      </ol>
    </details>
  );
}
