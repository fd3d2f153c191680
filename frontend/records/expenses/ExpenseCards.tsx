import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";
import { Card } from "../../core/ui/Card";
import { ExpenseActions } from "./ExpenseActions";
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
          <ExpenseActions
            expense={expense}
            deleting={deletingId === expense.id}
            onEdit={onEdit}
            onDelete={onDelete}
          />
        </Card>
      ))}
    </div>
  );
}
