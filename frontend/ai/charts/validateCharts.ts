export const CHART_IDS = [
  "sales_trend",
  "financial_summary",
  "top_products",
  "inventory_status",
  "low_stock",
] as const;

export type ChartId = (typeof CHART_IDS)[number];
export type ChartType = "line" | "bar" | "donut";
export type ChartUnit = "idr" | "count";

export interface ChartSeries {
  name: string;
  values: number[];
}

export interface ChartSpec {
  id: ChartId;
  type: ChartType;
  unit: ChartUnit;
  title: string;
  description: string;
  note: string;
  labels: string[];
  series: ChartSeries[];
}

const MAX_CHARTS = 2;

function isText(value: unknown, min: number, max: number): value is string {
  return typeof value === "string" && value.length >= min && value.length <= max;
}

function isValue(value: unknown): value is number {
  return (
    typeof value === "number" &&
    Number.isFinite(value) &&
    Math.abs(value) <= Number.MAX_SAFE_INTEGER
  );
}

function readSeries(value: unknown, labelCount: number, type: ChartType): ChartSeries | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const { name, values } = value as Record<string, unknown>;
  if (!isText(name, 1, 80) || !Array.isArray(values) || values.length !== labelCount) return null;
  if (!values.every(isValue)) return null;
  if (type === "donut" && values.some((v) => v < 0)) return null;
  return { name, values: [...values] };
}

function readChart(value: unknown): ChartSpec | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const c = value as Record<string, unknown>;
  if (!CHART_IDS.includes(c.id as ChartId)) return null;
  if (c.type !== "line" && c.type !== "bar" && c.type !== "donut") return null;
  if (c.unit !== "idr" && c.unit !== "count") return null;
  if (!isText(c.title, 1, 120) || !isText(c.description, 1, 240) || !isText(c.note, 0, 500)) {
    return null;
  }
  const labels = c.labels;
  if (!Array.isArray(labels) || labels.length < 1 || labels.length > 30) return null;
  if (!labels.every((label) => isText(label, 1, 200))) return null;
  const rawSeries = c.series;
  if (!Array.isArray(rawSeries) || rawSeries.length < 1 || rawSeries.length > 3) return null;
  if (c.type === "donut" && rawSeries.length !== 1) return null;
  const series: ChartSeries[] = [];
  for (const item of rawSeries) {
    const read = readSeries(item, labels.length, c.type);
    if (!read) return null;
    series.push(read);
  }
  if (c.type === "donut" && series[0]?.values.every((v) => v === 0)) return null;
  return {
    id: c.id as ChartId,
    type: c.type,
    unit: c.unit,
    title: c.title,
    description: c.description,
    note: c.note,
    labels: [...(labels as string[])],
    series,
  };
}

/** The charts of an answer that pass every rule, at most two and one per id, as copies. */
export function validateCharts(value: unknown): ChartSpec[] {
  if (!Array.isArray(value)) return [];
  const accepted: ChartSpec[] = [];
  for (const item of value.slice(0, MAX_CHARTS)) {
    const chart = readChart(item);
    if (chart && !accepted.some((c) => c.id === chart.id)) accepted.push(chart);
  }
  return accepted;
}
