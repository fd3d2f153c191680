import { Pencil, Trash2 } from "lucide-react";
import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { Card } from "../../core/ui/Card";
import { Spinner } from "../../core/ui/Spinner";
import type { ExpenseListProps } from "./ExpenseTable";

/** The narrow layout's list: one card per expense, category and method as stored. */
export function ExpenseCards({ expenses, deletingId, onEdit, onDelete }: ExpenseListProps) {
  return (
    <div className="flex flex-col gap-2">
      {expenses.map((expense) => (
        <Card key={expense.id} className="flex items-start gap-3 p-3" data-testid="expense-card">
          <div className="min-w-0 flex-1">
            <div className="flex flex-wrap items-baseline justify-between gap-x-2">
              <p className="font-extrabold tabular-nums">{formatRupiah(expense.amount)}</p>
              <p className="text-xs text-muted-foreground">{formatDateTime(expense.date)}</p>
            </div>
            <p className="truncate text-sm">{expense.description}</p>
            <p className="text-xs text-muted-foreground">
              {`${expense.category ?? ""} · ${expense.payment_method ?? ""}`}
            </p>
          </div>
          <div className="flex shrink-0 gap-1">
            <Button
              variant="ghost"
              size="icon-sm"
              aria-label={`Edit pengeluaran ${expense.id}`}
              onClick={() => onEdit(expense)}
            >
              <Pencil aria-hidden="true" />
            </Button>
            <Button
              variant="ghost"
              size="icon-sm"
              aria-label={`Hapus pengeluaran ${expense.id}`}
              className="text-danger hover:bg-danger/10"
              disabled={deletingId === expense.id}
              onClick={() => onDelete(expense)}
            >
              {deletingId === expense.id ? <Spinner size="sm" /> : <Trash2 aria-hidden="true" />}
            </Button>
          </div>
        </Card>
      ))}
    </div>
  );
}
