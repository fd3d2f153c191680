import { Receipt, TrendingUp, Wallet, Calculator, type LucideIcon } from "lucide-react";
import type { TransactionSummary } from "../../core/api/transactions";
import { formatRupiah } from "../../core/format/money";
import { Card } from "../../core/ui/Card";

interface Figure {
  label: string;
  value: string;
  icon: LucideIcon;
}

/** The four figures of the sales that match the period and search; 0 until they arrive. */
export function SaleFigures({ summary }: { summary: TransactionSummary | undefined }) {
  const figures: Figure[] = [
    { label: "Total Transaksi", value: String(summary?.total ?? 0), icon: Receipt },
    { label: "Total Jumlah", value: formatRupiah(summary?.totalAmount ?? 0), icon: Wallet },
    { label: "Total Profit", value: formatRupiah(summary?.totalProfit ?? 0), icon: TrendingUp },
    { label: "Rata-rata", value: formatRupiah(summary?.average ?? 0), icon: Calculator },
  ];
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      {figures.map(({ label, value, icon: Icon }) => (
        <Card key={label} className="flex items-center gap-3 p-3 sm:p-4" data-testid="sale-figure">
          <span className="flex size-9 shrink-0 items-center justify-center rounded-md bg-muted text-primary">
            <Icon className="size-5" aria-hidden="true" />
          </span>
          <div className="min-w-0">
            <p className="truncate text-xs font-medium text-muted-foreground">{label}</p>
            <p className="truncate text-lg font-extrabold tabular-nums">{value}</p>
          </div>
        </Card>
      ))}
    </div>
  );
}
