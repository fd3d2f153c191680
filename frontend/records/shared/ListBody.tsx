import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { EmptyState } from "../../core/ui/EmptyState";
import { Spinner } from "../../core/ui/Spinner";

interface ListBodyProps {
  loading: boolean;
  /** The list has no rows to show. */
  empty: boolean;
  /** A read failed: the error line says so, and no empty notice is shown. */
  failed: boolean;
  loadingLabel: string;
  emptyTitle: string;
  emptyIcon?: LucideIcon;
  /** The rows and their footer. */
  children: ReactNode;
}

/** A list's body: a spinner while loading, the empty notice, or the rows. */
export function ListBody({
  loading,
  empty,
  failed,
  loadingLabel,
  emptyTitle,
  emptyIcon,
  children,
}: ListBodyProps) {
  if (loading) {
    return (
      <div className="flex justify-center py-12">
        <Spinner size="lg" label={loadingLabel} />
      </div>
    );
  }
  if (empty) return failed ? null : <EmptyState icon={emptyIcon} title={emptyTitle} />;
  return <>{children}</>;
}
