import type { SummaryDocument } from "../core/api/summary";
import { formatRupiah } from "../core/format/money";
import { Card, CardContent, CardHeader, CardTitle } from "../core/ui/Card";
import { localCalendarDate } from "./summaryPeriods";
import { projectWeek } from "./weekProjection";

/** Next week's revenue at the recent daily pace, or why there is no such figure. */
export function ProjectionPanel({ doc }: { doc: SummaryDocument | null }) {
  const projection = doc ? projectWeek(doc.chart_data, localCalendarDate(new Date())) : null;
  return (
    <Card role="region" aria-label="Proyeksi 7 hari ke depan">
      <CardHeader>
        <CardTitle>Proyeksi 7 hari ke depan</CardTitle>
      </CardHeader>
      <CardContent className="space-y-3">
        {projection ? (
          <>
            <div>
              <p className="text-sm text-muted-foreground">Perkiraan pendapatan</p>
              <p className="text-2xl font-extrabold" data-figure="projection">
                {formatRupiah(Math.round(projection.projectedWeek))}
              </p>
            </div>
            <div className="text-sm">
              <p className="text-muted-foreground">7 hari terakhir</p>
              <p className="font-semibold">{formatRupiah(projection.lastSevenDays)}</p>
              {projection.change !== null ? (
                <p className="text-xs text-muted-foreground">
                  {projection.change >= 0 ? "+" : ""}
                  {projection.change.toFixed(1)}% dibanding 7 hari sebelumnya
                </p>
              ) : null}
            </div>
            <p className="text-sm">
              Siapkan operasional dengan acuan sekitar{" "}
              {formatRupiah(Math.round(projection.dailyAverage))}/hari.
            </p>
            <details className="text-xs text-muted-foreground">
              <summary className="cursor-pointer font-semibold">Cara menghitung proyeksi</summary>
              <p className="mt-1">
                Rata-rata {projection.days} hari penuh ({projection.firstDay}–{projection.lastDay})
                × 7. Hari tanpa transaksi dihitung nol; hari ini dikecualikan. Belum memperhitungkan
                musim, promo, atau perubahan stok. Ini perkiraan, bukan target atau jaminan.
              </p>
            </details>
          </>
        ) : (
          <>
            <p className="font-semibold">Data belum cukup untuk proyeksi yang berguna.</p>
            <p className="text-sm text-muted-foreground">
              Pilih periode minimal 14 hari dengan setidaknya 7 hari berpenjualan dan aktivitas
              dalam 3 hari terakhir. Gunakan “Mingguan” atau “Semua”.
            </p>
          </>
        )}
      </CardContent>
    </Card>
  );
}
