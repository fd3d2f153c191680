import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  Legend,
  Line,
  LineChart,
  Pie,
  PieChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { ChartDataTable } from "./ChartDataTable";
import {
  formatChartLabel,
  formatChartTick,
  formatChartValue,
  SERIES_COLORS,
  shortenBarLabel,
} from "./chartFormat";
import type { ChartSpec } from "./validateCharts";

const TOOLTIP_STYLE = {
  background: "hsl(var(--card, 0 0% 100%))",
  border: "1px solid hsl(var(--border, 0 0% 85%))",
  color: "hsl(var(--foreground, 0 0% 10%))",
};
const AXIS_TEXT = { fill: "hsl(var(--foreground, 0 0% 10%))", fontSize: 12 };

type Row = Record<string, string | number>;

function rows(chart: ChartSpec): Row[] {
  return chart.labels.map((label, index) => {
    const row: Row = { label };
    chart.series.forEach((series, s) => {
      row[`s${s}`] = series.values[index] ?? 0;
    });
    return row;
  });
}

interface ChartDrawingProps {
  chart: ChartSpec;
  /** Set by the ResponsiveContainer around the drawing, which measures its box. */
  width?: number;
  height?: number;
}

// The container hands its measured size to its direct child; a chart given no size draws
// nothing, so the size is passed on to whichever chart this is.
function ChartDrawing({ chart, width, height }: ChartDrawingProps) {
  const size = { width, height };
  const data = rows(chart);
  const formatValue = (value: unknown) => formatChartValue(Number(value), chart.unit);
  const tooltip = (
    <Tooltip
      contentStyle={TOOLTIP_STYLE}
      formatter={formatValue}
      labelFormatter={(label) => formatChartLabel(String(label))}
    />
  );
  if (chart.type === "line") {
    return (
      <LineChart data={data} {...size}>
        <CartesianGrid vertical={false} strokeDasharray="3 3" />
        <XAxis
          dataKey="label"
          tickFormatter={formatChartLabel}
          minTickGap={24}
          axisLine={false}
          tickLine={false}
          tick={AXIS_TEXT}
        />
        <YAxis width={54} tickFormatter={formatChartTick} tick={AXIS_TEXT} />
        {tooltip}
        <Legend />
        {chart.series.map((series, s) => (
          <Line
            key={s}
            type="linear"
            dataKey={`s${s}`}
            name={series.name}
            stroke={SERIES_COLORS[s]}
            strokeWidth={2}
            dot={chart.labels.length === 1}
            isAnimationActive={false}
          />
        ))}
      </LineChart>
    );
  }
  if (chart.type === "bar") {
    return (
      <BarChart data={data} layout="vertical" {...size}>
        <CartesianGrid horizontal={false} strokeDasharray="3 3" />
        <XAxis type="number" tickFormatter={formatChartTick} tick={AXIS_TEXT} />
        <YAxis
          type="category"
          dataKey="label"
          width={110}
          tickFormatter={shortenBarLabel}
          tick={AXIS_TEXT}
        />
        {tooltip}
        {chart.series.map((series, s) => (
          <Bar
            key={s}
            dataKey={`s${s}`}
            name={series.name}
            fill={SERIES_COLORS[s]}
            radius={[0, 4, 4, 0]}
            maxBarSize={30}
            isAnimationActive={false}
          />
        ))}
      </BarChart>
    );
  }
  return (
    <PieChart {...size}>
      {tooltip}
      <Legend />
      <Pie
        data={data}
        dataKey="s0"
        nameKey="label"
        innerRadius="48%"
        outerRadius="76%"
        stroke="hsl(var(--card, 0 0% 100%))"
        strokeWidth={2}
        isAnimationActive={false}
      >
        {data.map((_row, index) => (
          <Cell key={index} fill={SERIES_COLORS[index % SERIES_COLORS.length]} />
        ))}
      </Pie>
    </PieChart>
  );
}

/** One validated chart of an AI answer, with its data table. */
export function AiResponseChart({ chart }: { chart: ChartSpec }) {
  return (
    <figure className="rounded-lg border bg-card p-3">
      <figcaption>
        <h4 className="text-sm font-semibold">{chart.title}</h4>
        <p className="text-xs text-muted-foreground">{chart.description}</p>
      </figcaption>
      <div className="mt-2 h-64" role="img" aria-label={`Grafik ${chart.title}`}>
        <ResponsiveContainer width="100%" height="100%">
          <ChartDrawing chart={chart} />
        </ResponsiveContainer>
      </div>
      {chart.note ? <p className="mt-2 text-xs text-muted-foreground">{chart.note}</p> : null}
      <ChartDataTable chart={chart} />
    </figure>
  );
}
