import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { ChartDataTable } from "./ChartDataTable";
import type { ChartSpec } from "./validateCharts";

const base: ChartSpec = {
  id: "sales_trend",
  type: "line",
  unit: "idr",
  title: "Tren penjualan",
  description: "Omzet harian",
  note: "",
  labels: ["2026-03-05", "2026-12-31"],
  series: [
    { name: "Omzet", values: [1250000, 0] },
    { name: "Laba", values: [-2500.4, 7] },
  ],
};

function tableRows() {
  return screen
    .getAllByRole("row", { hidden: true })
    .map((row) => [...row.querySelectorAll("th, td")].map((cell) => cell.textContent));
}

describe("ChartDataTable", () => {
  it("lists a line chart by date with rupiah cells", () => {
    render(<ChartDataTable chart={base} />);
    expect(screen.getByText("Lihat data grafik")).toBeInTheDocument();
    expect(screen.getByText("Data Tren penjualan. Omzet harian")).toBeInTheDocument();
    expect(tableRows()).toEqual([
      ["Tanggal", "Omzet", "Laba"],
      ["5 Mar 2026", "Rp 1.250.000", "Rp -2.500"],
      ["31 Des 2026", "Rp 0", "Rp 7"],
    ]);
  });

  it("lists other charts by raw label with grouped counts", () => {
    render(
      <ChartDataTable
        chart={{
          ...base,
          id: "top_products",
          type: "bar",
          unit: "count",
          labels: ["Kopi Susu Gula Aren Besar", "2026-01-01"],
          series: [{ name: "Terjual", values: [12500, 3] }],
        }}
      />,
    );
    expect(tableRows()).toEqual([
      ["Kategori", "Terjual"],
      ["Kopi Susu Gula Aren Besar", "12.500"],
      ["2026-01-01", "3"],
    ]);
  });
});
