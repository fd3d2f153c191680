import type { Transaction } from "../../core/api/transactions";
import { formatRupiah } from "../../core/format/money";
import { Card } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";
import { SaleActions, type SaleActionHandlers } from "./SaleActions";
import { SaleNumber } from "./SaleTable";
import { paymentLabel, profitTone, saleDateText } from "./saleText";

interface SaleCardsProps extends SaleActionHandlers {
  sales: Transaction[];
  isAdmin: boolean;
  printingId: number | null;
}

/** The narrow layout: one card per sale; the card opens the detail. */
export function SaleCards({ sales, isAdmin, printingId, ...handlers }: SaleCardsProps) {
  return (
    <div className="flex flex-col gap-2">
      {sales.map((sale) => (
        <Card key={sale.id} className="relative flex flex-col gap-1 p-3" data-testid="sale-card">
          {/* The whole card opens the detail through a button laid over it; the actions menu
              sits above that button, so no control is nested inside another. */}
          <button
            type="button"
            aria-label={`View transaction ${sale.id}`}
            className="absolute inset-0 rounded-[inherit] focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            onClick={() => handlers.onDetail(sale)}
          />
          <div className="flex items-center justify-between gap-2">
            <span className="flex min-w-0 items-center gap-1">
              #<SaleNumber sale={sale} />
            </span>
            <span className="flex items-center gap-1 text-xs text-muted-foreground">
              {saleDateText(sale.created_at)}
              <span className="relative z-10">
                <SaleActions
                  sale={sale}
                  isAdmin={isAdmin}
                  printing={printingId === sale.id}
                  {...handlers}
                />
              </span>
            </span>
          </div>
          <p className="text-sm">
            {sale.item_count} brg · {formatRupiah(sale.total_amount)}
            {sale.profit === null || sale.profit === undefined ? null : (
              <>
                {" · "}
                <span className={cn(profitTone(sale.profit))}>{formatRupiah(sale.profit)}</span>
              </>
            )}
            {` · ${paymentLabel(sale.payment_method)}`}
            {sale.discount ? ` · ${sale.discount}` : null}
          </p>
        </Card>
      ))}
    </div>
  );
}
