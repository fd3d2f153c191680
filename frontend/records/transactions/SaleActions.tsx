import { Eye, Loader2, MoreHorizontal, Pencil, Printer, Undo2 } from "lucide-react";
import { useRef } from "react";
import type { Transaction } from "../../core/api/transactions";
import { Button } from "../../core/ui/Button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";

export interface SaleActionHandlers {
  onDetail: (sale: Transaction) => void;
  onEdit: (sale: Transaction) => void;
  onPrint: (sale: Transaction) => void;
  /** Voiding happens in the detail, which this opens. */
  onVoid: (sale: Transaction) => void;
}

interface SaleActionsProps extends SaleActionHandlers {
  sale: Transaction;
  isAdmin: boolean;
  printing: boolean;
}

export function SaleActions({
  sale,
  isAdmin,
  printing,
  onDetail,
  onEdit,
  onPrint,
  onVoid,
}: SaleActionsProps) {
  const voided = Boolean(sale.voided_at);
  const trigger = useRef<HTMLButtonElement>(null);
  // A chosen action runs once the menu has closed and handed the focus back to its button, so
  // the dialog it opens remembers that button and returns the focus there when it closes,
  // instead of to the menu item that no longer exists.
  const chosen = useRef<(() => void) | null>(null);
  const choose = (action: () => void) => () => {
    chosen.current = action;
  };
  const runChosen = (event: Event) => {
    const action = chosen.current;
    if (!action) return;
    chosen.current = null;
    event.preventDefault();
    trigger.current?.focus();
    action();
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button
          ref={trigger}
          variant="ghost"
          size="icon-sm"
          aria-label={`Aksi transaksi ${sale.id}`}
          onClick={(event) => event.stopPropagation()}
          onKeyDown={(event) => event.stopPropagation()}
        >
          <MoreHorizontal aria-hidden="true" />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent
        align="end"
        onClick={(event) => event.stopPropagation()}
        onCloseAutoFocus={runChosen}
      >
        <DropdownMenuItem onSelect={choose(() => onDetail(sale))}>
          <Eye aria-hidden="true" />
          Detail
        </DropdownMenuItem>
        <DropdownMenuItem disabled={voided} onSelect={choose(() => onEdit(sale))}>
          <Pencil aria-hidden="true" />
          Edit
        </DropdownMenuItem>
        <DropdownMenuItem disabled={printing || voided} onSelect={choose(() => onPrint(sale))}>
          {printing ? (
            <Loader2 className="animate-spin" aria-hidden="true" />
          ) : (
            <Printer aria-hidden="true" />
          )}
          {printing ? "Mencetak…" : "Cetak struk"}
        </DropdownMenuItem>
        {isAdmin && !voided ? (
          <DropdownMenuItem className="text-danger" onSelect={choose(() => onVoid(sale))}>
            <Undo2 aria-hidden="true" />
            Batalkan transaksi
          </DropdownMenuItem>
        ) : null}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
