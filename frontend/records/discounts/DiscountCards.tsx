import { Check, Copy, Pencil, TicketPercent, Trash2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { Discount } from "../../core/api/discounts";
import { Badge } from "../../core/ui/Badge";
import { Button } from "../../core/ui/Button";
import { Card } from "../../core/ui/Card";
import { Spinner } from "../../core/ui/Spinner";
import { discountTypeBadge } from "./discountForm";

const COPIED_MS = 2000;

interface DiscountCardsProps {
  discounts: Discount[];
  deletingId: number | null;
  onEdit: (discount: Discount) => void;
  onDelete: (discount: Discount) => void;
}

/** Which card shows the check mark of a code just copied. */
function useCopiedCode() {
  const [copiedId, setCopiedId] = useState<number | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = (discount: Discount) => {
    navigator.clipboard.writeText(discount.code).then(
      () => {
        clearTimeout(timer.current);
        setCopiedId(discount.id);
        timer.current = setTimeout(() => setCopiedId(null), COPIED_MS);
      },
      // A refused clipboard leaves the code on the card to be copied by hand.
      () => undefined,
    );
  };
  return { copiedId, copy };
}

/** The discounts as cards: one column on narrow screens, three from 768 px. */
export function DiscountCards({ discounts, deletingId, onEdit, onDelete }: DiscountCardsProps) {
  const { copiedId, copy } = useCopiedCode();
  return (
    <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
      {discounts.map((discount) => (
        <Card key={discount.id} className="flex flex-col gap-3 p-4" data-testid="discount-card">
          <div className="flex items-start gap-3">
            <span className="flex size-9 shrink-0 items-center justify-center rounded-md bg-primary/10 text-primary">
              <TicketPercent className="size-5" aria-hidden="true" />
            </span>
            <div className="min-w-0 flex-1">
              <p className="truncate font-semibold">{discount.name}</p>
              <p className="text-2xl font-extrabold tabular-nums">{`${discount.percentage}%`}</p>
            </div>
          </div>
          <div className="flex items-center gap-2 text-sm">
            <span className="text-muted-foreground">Kode:</span>
            <code className="truncate rounded bg-muted px-1.5 py-0.5 font-mono">
              {discount.code}
            </code>
            <Button
              variant="ghost"
              size="icon-sm"
              aria-label={`Salin kode ${discount.code}`}
              onClick={() => copy(discount)}
            >
              {copiedId === discount.id ? (
                <Check className="text-success" aria-hidden="true" />
              ) : (
                <Copy aria-hidden="true" />
              )}
            </Button>
          </div>
          <div className="flex items-center justify-between gap-2">
            <Badge tone="primary">{discountTypeBadge(discount.type)}</Badge>
            <div className="flex gap-1">
              <Button
                variant="ghost"
                size="icon-sm"
                aria-label={`Edit diskon ${discount.name}`}
                onClick={() => onEdit(discount)}
              >
                <Pencil aria-hidden="true" />
              </Button>
              <Button
                variant="ghost"
                size="icon-sm"
                aria-label={`Hapus diskon ${discount.name}`}
                className="text-danger hover:bg-danger/10"
                disabled={deletingId === discount.id}
                onClick={() => onDelete(discount)}
              >
                {deletingId === discount.id ? <Spinner size="sm" /> : <Trash2 aria-hidden="true" />}
              </Button>
            </div>
          </div>
        </Card>
      ))}
    </div>
  );
}
