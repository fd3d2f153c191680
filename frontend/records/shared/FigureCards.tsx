import type { LucideIcon } from "lucide-react";
import { Card } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";

export interface Figure {
  label: string;
  value: string | number;
  icon: LucideIcon;
  /** Text colour of the icon (for example "text-success"). */
  tone: string;
}

/** The row of figure cards above a list: two columns on narrow screens, four on wide ones. */
export function FigureCards({
  figures,
  testId = "figure",
}: {
  figures: readonly Figure[];
  testId?: string;
}) {
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      {figures.map(({ label, value, icon: Icon, tone }) => (
        <Card key={label} className="flex items-center gap-3 p-3 sm:p-4" data-testid={testId}>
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
            <p className="truncate text-xl font-extrabold tabular-nums">{value}</p>
          </div>
        </Card>
      ))}
    </div>
  );
}
