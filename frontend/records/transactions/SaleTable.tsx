import type { Transaction } from "../../core/api/transactions";
import { formatRupiah } from "../../core/format/money";
import { Badge } from "../../core/ui/Badge";
import { cn } from "../../core/ui/cn";
import { TableCell, TableRow } from "../../core/ui/Table";
import { ResizableTable } from "../shared/ResizableTable";
import { SaleActions, type SaleActionHandlers } from "./SaleActions";
import { paymentLabel, profitTone, saleDateText, saleNumberText } from "./saleText";
import { TRANSACTION_COLUMNS } from "./transactionColumns";

interface SaleListProps extends SaleActionHandlers {
  sales: Transaction[];
  isAdmin: boolean;
  printingId: number | null;
}

export function SaleNumber({ sale }: { sale: Transaction }) {
  return (
    <span className="inline-flex items-center gap-2">
      <span className="font-semibold tabular-nums" data-testid="sale-number">
        {saleNumberText(sale.id)}
      </span>
      {sale.voided_at ? <Badge tone="danger">Dibatalkan</Badge> : null}
    </span>
  );
}

/** The wide layout's list of sales. */
export function SaleTable({ sales, isAdmin, printingId, ...handlers }: SaleListProps) {
  return (
    <ResizableTable columns={TRANSACTION_COLUMNS}>
      {sales.map((sale) => (
        <TableRow key={sale.id} data-testid="sale-row">
          <TableCell>
            <SaleNumber sale={sale} />
          </TableCell>
          <TableCell className="tabular-nums">{sale.item_count}</TableCell>
          <TableCell className="tabular-nums">{formatRupiah(sale.total_amount)}</TableCell>
          <TableCell className={cn("tabular-nums", profitTone(sale.profit))}>
            {sale.profit === null || sale.profit === undefined ? "-" : formatRupiah(sale.profit)}
          </TableCell>
          <TableCell className="truncate">{sale.discount || "-"}</TableCell>
          <TableCell>{paymentLabel(sale.payment_method)}</TableCell>
          <TableCell>{saleDateText(sale.created_at)}</TableCell>
          <TableCell>
            <SaleActions
              sale={sale}
              isAdmin={isAdmin}
              printing={printingId === sale.id}
              {...handlers}
            />
          </TableCell>
        </TableRow>
      ))}
    </ResizableTable>
  );
}
