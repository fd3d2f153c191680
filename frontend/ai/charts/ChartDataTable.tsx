import { formatChartLabel, formatChartValue } from "./chartFormat";
import type { ChartSpec } from "./validateCharts";

function rowHeader(chart: ChartSpec, label: string): string {
  return chart.type === "line" ? `${formatChartLabel(label)} ${label.slice(0, 4)}` : label;
}

/** The chart's values as a readable table, collapsed under "Lihat data grafik". */
export function ChartDataTable({ chart }: { chart: ChartSpec }) {
  return (
    <details className="mt-2 text-sm">
      <summary className="cursor-pointer text-muted-foreground">Lihat data grafik</summary>
      <div className="mt-2 overflow-x-auto">
        <table className="w-full border-collapse text-left">
          <caption className="sr-only">{`Data ${chart.title}. ${chart.description}`}</caption>
          <thead>
            <tr className="border-b">
              <th scope="col" className="py-1 pr-3 font-medium">
                {chart.type === "line" ? "Tanggal" : "Kategori"}
              </th>
              {chart.series.map((series, index) => (
                <th key={index} scope="col" className="py-1 pr-3 text-right font-medium">
                  {series.name}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {chart.labels.map((label, row) => (
              <tr key={row} className="border-b last:border-0">
                <th scope="row" className="py-1 pr-3 font-normal">
                  {rowHeader(chart, label)}
                </th>
                {chart.series.map((series, index) => (
                  <td key={index} className="py-1 pr-3 text-right tabular-nums">
                    {formatChartValue(series.values[row] ?? 0, chart.unit)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </details>
  );
}
