import { Boxes, PackageCheck, PackageX, TriangleAlert, type LucideIcon } from "lucide-react";
import type { ProductSummary } from "../../core/api/products";
import { Card } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";

interface Figure {
  label: string;
  value: number;
  icon: LucideIcon;
  tone: string;
}

/** The four stock counts over every product that matches the search. */
export function StockFigures({ summary }: { summary: ProductSummary | undefined }) {
  const figures: Figure[] = [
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
  ];
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      {figures.map(({ label, value, icon: Icon, tone }) => (
        <Card key={label} className="flex items-center gap-3 p-3 sm:p-4" data-testid="stock-figure">
          <span
            className={cn(
              "flex size-9 shrink-0 items-center justify-center rounded-md bg-muted",
              tone,
            )}
          >
            <Icon className="size-5" aria-hidden="true" />
          </span>
          <div className="min-w-0">
            <p className="truncate text-xs font-medium text-muted-foreground">{label}</p>
            <p className="text-xl font-extrabold tabular-nums">{value}</p>
          </div>
        </Card>
      ))}
    </div>
  );
}
