import { TriangleAlert } from "lucide-react";
import { Badge } from "../../core/ui/Badge";
import { stockStatus } from "./stockStatus";

export function StockBadge({ stock }: { stock: number }) {
  const status = stockStatus(stock);
  return (
    <Badge tone={status.tone}>
      {status.tone === "warning" ? <TriangleAlert aria-hidden="true" /> : null}
      {status.text}
    </Badge>
  );
}
