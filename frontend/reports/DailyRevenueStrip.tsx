import { useState } from "react";
import type { SummaryDay } from "../core/api/summary";
import { formatRupiah } from "../core/format/money";
import { cn } from "../core/ui/cn";
import { formatCalendarDay } from "./calendarDay";

const DAYS_SHOWN = 36;

/** The latest days' revenue as bars; pointing at or choosing a bar names its day. */
export function DailyRevenueStrip({ days }: { days: readonly SummaryDay[] }) {
  const [selected, setSelected] = useState<number | null>(null);
  const shown = [...days].sort((a, b) => a.date.localeCompare(b.date)).slice(-DAYS_SHOWN);
  const largest = Math.max(1, ...shown.map((d) => d.revenue));
  const chosen = selected !== null ? shown[selected] : undefined;

  if (shown.length === 0) {
    return (
      <div className="space-y-2">
        <div className="flex h-20 items-center justify-center rounded-md bg-muted/60 text-sm text-muted-foreground">
          Belum ada aktivitas penjualan
        </div>
        <p className="text-xs text-muted-foreground">
          Pendapatan harian akan tampil setelah ada transaksi.
        </p>
      </div>
    );
  }
  return (
    <div className="space-y-2">
      <div
        className="flex h-20 items-end gap-[3px]"
        role="group"
        aria-label="Pendapatan harian"
        onMouseLeave={() => setSelected(null)}
      >
        {shown.map((day, index) => {
          const label = `${formatCalendarDay(day.date)}: ${formatRupiah(day.revenue)}`;
          return (
            <button
              key={day.date}
              type="button"
              aria-label={label}
              aria-pressed={selected === index}
              title={label}
              onMouseEnter={() => setSelected(index)}
              onFocus={() => setSelected(index)}
              onClick={() => setSelected(index)}
              className={cn(
                "min-w-0 flex-1 rounded-sm bg-[var(--summary-chart-revenue)] opacity-70 transition-opacity focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                selected === index && "opacity-100",
              )}
              style={{ height: `${Math.max(4, (day.revenue / largest) * 100)}%` }}
            />
          );
        })}
      </div>
      <p className="flex justify-between gap-2 text-xs text-muted-foreground" aria-live="polite">
        {chosen ? (
          <>
            <span>{formatCalendarDay(chosen.date)}</span>
            <span className="font-semibold text-foreground">{formatRupiah(chosen.revenue)}</span>
          </>
        ) : (
          <>
            <span>{shown.length} hari tercatat terakhir</span>
            <span>Arahkan atau pilih batang</span>
          </>
        )}
      </p>
    </div>
  );
}
