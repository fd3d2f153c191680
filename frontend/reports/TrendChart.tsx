import {
  CartesianGrid,
  Line,
  LineChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { formatRupiah } from "../core/format/money";
import type { TrendSeries } from "./trendSeries";
import { axisValueLabel } from "./trendSeries";
import { useChartColours } from "./useChartColours";

const SERIES = [
  { key: "revenue", name: "Pendapatan" },
  { key: "profit", name: "Profit" },
  { key: "expense", name: "Pengeluaran" },
] as const;

const tooltipMoney = (value: unknown) => formatRupiah(Math.round(Number(value) || 0));

/** Revenue, profit and expenses over the period's buckets. */
export function TrendChart({ series }: { series: TrendSeries }) {
  const colours = useChartColours();
  const single = series.points.length === 1;
  return (
    <div className="flex h-full min-h-[260px] flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-2 text-xs">
        <p className="text-muted-foreground">
          {series.mode === "monthly" ? "Total per bulan" : "Total per hari"} · dalam rupiah
        </p>
        <ul className="flex flex-wrap gap-3" aria-label="Legenda">
          {SERIES.map(({ key, name }) => (
            <li key={key} className="flex items-center gap-1.5">
              <span
                aria-hidden="true"
                className="inline-block size-2.5 rounded-full"
                style={{ backgroundColor: colours[key] }}
              />
              {name}
            </li>
          ))}
        </ul>
      </div>
      <div className="min-h-[220px] flex-1" style={{ fontFamily: "Manrope, sans-serif" }}>
        <ResponsiveContainer width="100%" height="100%">
          <LineChart data={series.points} margin={{ left: 8, right: 20, top: 12, bottom: 8 }}>
            <CartesianGrid
              vertical={false}
              stroke={colours.grid}
              strokeDasharray="4 4"
              strokeOpacity={0.5}
            />
            <XAxis
              dataKey="label"
              scale="band"
              axisLine={false}
              tickLine={false}
              tick={{ fontSize: 10, fill: colours.axis }}
              tickMargin={12}
              interval="preserveEnd"
              minTickGap={4}
            />
            <YAxis
              width={60}
              tickCount={4}
              axisLine={false}
              tickLine={false}
              tick={{ fontSize: 10, fill: colours.axis }}
              tickFormatter={axisValueLabel}
            />
            <Tooltip
              formatter={tooltipMoney}
              allowEscapeViewBox={{ x: false, y: false }}
              isAnimationActive={false}
            />
            {SERIES.map(({ key, name }) => (
              <Line
                key={key}
                dataKey={key}
                name={name}
                type="linear"
                stroke={colours[key]}
                strokeWidth={2}
                strokeDasharray={key === "expense" ? "6 4" : undefined}
                dot={single ? { r: 3 } : false}
                activeDot={{ r: 4 }}
                isAnimationActive={false}
              />
            ))}
          </LineChart>
        </ResponsiveContainer>
      </div>
    </div>
  );
}
