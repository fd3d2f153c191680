import { ChevronDown } from "lucide-react";
import { formatDateTime } from "../../core/format/dateTime";
import type { StockMovement } from "./inventoryApi";

export function stockMovementLine(movement: StockMovement): string {
  const time = formatDateTime(movement.created_at, "full");
  return `${time}: ${movement.stock_before} → ${movement.stock_after} (${movement.reason})`;
}

/** The product's recent stock changes, folded away until asked for. */
export function StockHistory({ movements }: { movements: StockMovement[] }) {
  return (
    <details className="group rounded-md border bg-muted/30 text-sm">
      <summary className="flex cursor-pointer list-none items-center justify-between gap-2 px-3 py-2 font-semibold">
        Riwayat stok ({movements.length} terbaru)
        <ChevronDown
          className="size-4 transition-transform group-open:rotate-180"
          aria-hidden="true"
        />
      </summary>
      <div className="border-t px-3 py-2">
        {movements.length === 0 ? (
          <p className="text-muted-foreground">Belum ada perubahan stok yang tercatat.</p>
        ) : (
          <ul className="flex max-h-40 flex-col gap-1 overflow-y-auto tabular-nums">
            {movements.map((movement) => (
              <li key={movement.id}>{stockMovementLine(movement)}</li>
            ))}
          </ul>
        )}
      </div>
    </details>
  );
}
