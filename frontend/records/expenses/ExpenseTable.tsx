import type { Expense } from "../../core/api/expenses";
import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";
import { TableCell, TableRow } from "../../core/ui/Table";
import { ResizableTable } from "../shared/ResizableTable";
import { ExpenseActions } from "./ExpenseActions";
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
            <ExpenseActions
              expense={expense}
              deleting={deletingId === expense.id}
              onEdit={onEdit}
              onDelete={onDelete}
              titled
            />
          </TableCell>
        </TableRow>
      ))}
    </ResizableTable>
  );
}
