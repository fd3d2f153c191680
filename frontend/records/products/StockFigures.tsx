import { Boxes, PackageCheck, PackageX, TriangleAlert } from "lucide-react";
import type { ProductSummary } from "../../core/api/products";
import { FigureCards } from "../shared/FigureCards";

/** The four stock counts over every product that matches the search. */
export function StockFigures({ summary }: { summary: ProductSummary | undefined }) {
  return (
    <FigureCards
      testId="stock-figure"
      figures={[
        { label: "Total Produk", value: summary?.total ?? 0, icon: Boxes, tone: "text-primary" },
        {
          label: "Stok Tersedia",
          value: summary?.inStock ?? 0,
          icon: PackageCheck,
          tone: "text-success",
        },
        {
          label: "Stok Menipis",
          value: summary?.lowStock ?? 0,
          icon: TriangleAlert,
          tone: "text-warning",
        },
        { label: "Habis", value: summary?.outOfStock ?? 0, icon: PackageX, tone: "text-danger" },
      ]}
    />
  );
}
