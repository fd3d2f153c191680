import type { SummaryDocument } from "../core/api/summary";
import { formatRupiah } from "../core/format/money";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../core/ui/Card";
import { DailyRevenueStrip } from "./DailyRevenueStrip";
import { profitMargin, salesCount } from "./summaryFigures";
import { TrendChart } from "./TrendChart";
import { trendSeries } from "./trendSeries";

const COUNT = new Intl.NumberFormat("id-ID");

interface PanelsProps {
  doc: SummaryDocument | null;
  caption: string;
  /** A custom period without both days: the trend panel asks for them. */
  awaitingDays: boolean;
}

/** Sales, trend, profit and expenses of one document. */
export function SummaryPanels({ doc, caption, awaitingDays }: PanelsProps) {
  const margin = profitMargin(doc);
  const series = trendSeries(doc?.chart_data ?? []);
  return (
    <div className="grid gap-4 md:grid-cols-2 lg:grid-cols-3">
      <Card className="lg:row-span-2">
        <CardHeader>
          <CardTitle>Penjualan toko</CardTitle>
          <CardDescription>{caption}</CardDescription>
        </CardHeader>
        <CardContent className="space-y-5">
          <div>
            <p className="text-sm text-muted-foreground">Total pendapatan</p>
            <p className="text-3xl font-extrabold tracking-tight" data-figure="revenue">
              {formatRupiah(doc?.total_revenue ?? 0)}
            </p>
          </div>
          <DailyRevenueStrip days={doc?.chart_data ?? []} />
          <dl className="grid grid-cols-2 gap-3">
            <div className="rounded-md bg-muted/60 p-3">
              <dt className="text-xs text-muted-foreground">Jumlah transaksi</dt>
              <dd className="text-lg font-bold" data-figure="count">
                {COUNT.format(salesCount(doc))}
              </dd>
            </div>
            <div className="rounded-md bg-muted/60 p-3">
              <dt className="text-xs text-muted-foreground">Rata-rata transaksi</dt>
              <dd className="text-lg font-bold" data-figure="average">
                {formatRupiah(Math.round(doc?.average_transaction ?? 0))}
              </dd>
            </div>
          </dl>
        </CardContent>
      </Card>

      <Card className="lg:row-span-2" role="region" aria-label="Tren keuangan toko">
        <CardHeader>
          <CardTitle>Tren keuangan</CardTitle>
        </CardHeader>
        <CardContent className="h-[calc(100%-4rem)]">
          {series ? (
            <TrendChart series={series} />
          ) : (
            <div className="flex min-h-[220px] flex-col items-center justify-center gap-1 text-center">
              <p className="font-semibold">Tren penjualan akan muncul di sini</p>
              <p className="max-w-xs text-sm text-muted-foreground">
                {awaitingDays
                  ? "Pilih tanggal mulai dan akhir untuk melihat ringkasan."
                  : "Catat transaksi pertama atau pilih periode lain untuk melihat perkembangan toko."}
              </p>
            </div>
          )}
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle>Total profit</CardTitle>
        </CardHeader>
        <CardContent className="space-y-2">
          <p className="text-2xl font-extrabold" data-figure="profit">
            {formatRupiah(doc?.total_profit ?? 0)}
          </p>
          <div className="flex justify-between text-sm">
            <span className="text-muted-foreground">Margin profit</span>
            <span className="font-semibold" data-figure="margin">
              {margin.toFixed(2)}%
            </span>
          </div>
          <div className="h-2 overflow-hidden rounded-full bg-muted" aria-hidden="true">
            <div
              className="h-full rounded-full bg-[var(--summary-chart-profit)]"
              style={{ width: `${Math.min(100, Math.max(0, margin))}%` }}
            />
          </div>
          <p className="text-xs text-muted-foreground">Proporsi profit terhadap pendapatan.</p>
        </CardContent>
      </Card>

      <Card>
        <CardHeader>
          <CardTitle>Pengeluaran</CardTitle>
        </CardHeader>
        <CardContent className="space-y-2">
          <p className="text-2xl font-extrabold" data-figure="expenses">
            {formatRupiah(doc?.total_expenses ?? 0)}
          </p>
          <p className="text-xs text-muted-foreground">Total biaya operasional pada periode ini.</p>
        </CardContent>
      </Card>
    </div>
  );
}
