import { Pencil, Trash2 } from "lucide-react";
import type { Expense } from "../../core/api/expenses";
import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { Spinner } from "../../core/ui/Spinner";
import { TableCell, TableRow } from "../../core/ui/Table";
import { ResizableTable } from "../shared/ResizableTable";
import { EXPENSE_COLUMNS } from "./expenseColumns";
import { expensePaymentLabel } from "./expenseForm";

export interface ExpenseListProps {
  expenses: Expense[];
  deletingId: number | null;
  onEdit: (expense: Expense) => void;
  onDelete: (expense: Expense) => void;
}

/** The wide layout's list of expenses. */
export function ExpenseTable({ expenses, deletingId, onEdit, onDelete }: ExpenseListProps) {
  return (
    <ResizableTable columns={EXPENSE_COLUMNS}>
      {expenses.map((expense) => (
        <TableRow key={expense.id} data-testid="expense-row">
          <TableCell className="tabular-nums">{formatRupiah(expense.amount)}</TableCell>
          <TableCell className="truncate">{expense.description || "-"}</TableCell>
          <TableCell className="truncate">{expense.category || "-"}</TableCell>
          <TableCell>{expensePaymentLabel(expense.payment_method)}</TableCell>
          <TableCell className="tabular-nums">{formatDateTime(expense.date)}</TableCell>
          <TableCell>
            <div className="flex items-center gap-1">
              <Button
                variant="ghost"
                size="icon-sm"
                title="Edit"
                aria-label={`Edit pengeluaran ${expense.id}`}
                onClick={() => onEdit(expense)}
              >
                <Pencil aria-hidden="true" />
              </Button>
              <Button
                variant="ghost"
                size="icon-sm"
                title="Hapus"
                aria-label={`Hapus pengeluaran ${expense.id}`}
                className="text-danger hover:bg-danger/10"
                disabled={deletingId === expense.id}
                onClick={() => onDelete(expense)}
              >
                {deletingId === expense.id ? <Spinner size="sm" /> : <Trash2 aria-hidden="true" />}
              </Button>
            </div>
          </TableCell>
        </TableRow>
      ))}
    </ResizableTable>
  );
}
