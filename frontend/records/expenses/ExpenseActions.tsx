import { Pencil, Trash2 } from "lucide-react";
import type { Expense } from "../../core/api/expenses";
import { Button } from "../../core/ui/Button";
import { Spinner } from "../../core/ui/Spinner";

interface ExpenseActionsProps {
  expense: Expense;
  deleting: boolean;
  onEdit: (expense: Expense) => void;
  onDelete: (expense: Expense) => void;
  /** The table names its buttons in a tooltip too. */
  titled?: boolean;
}

/** Edit and delete of one expense; delete waits with a spinner while it runs. */
export function ExpenseActions({
  expense,
  deleting,
  onEdit,
  onDelete,
  titled,
}: ExpenseActionsProps) {
  return (
    <div className="flex shrink-0 items-center gap-1">
      <Button
        variant="ghost"
        size="icon-sm"
        title={titled ? "Edit" : undefined}
        aria-label={`Edit pengeluaran ${expense.id}`}
        onClick={() => onEdit(expense)}
      >
        <Pencil aria-hidden="true" />
      </Button>
      <Button
        variant="ghost"
        size="icon-sm"
        title={titled ? "Hapus" : undefined}
        aria-label={`Hapus pengeluaran ${expense.id}`}
        className="text-danger hover:bg-danger/10"
        disabled={deleting}
        onClick={() => onDelete(expense)}
      >
        {deleting ? <Spinner size="sm" /> : <Trash2 aria-hidden="true" />}
      </Button>
    </div>
  );
}
