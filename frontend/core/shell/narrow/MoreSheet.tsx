import { Link } from "react-router";
import { cn } from "../../ui/cn";
import { Sheet, SheetContent } from "../../ui/Sheet";
import { pathOf, type NavItem, type PageKey } from "../navigation";

interface MoreSheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  items: NavItem[];
  current: PageKey | null;
}

/** The items without a slot, three to a row; choosing one closes the sheet. */
export function MoreSheet({ open, onOpenChange, items, current }: MoreSheetProps) {
  return (
    <Sheet open={open} onOpenChange={onOpenChange}>
      <SheetContent
        title="Menu lainnya"
        side="bottom"
        closeLabel="Tutup"
        backdropLabel="Tutup menu lainnya"
      >
        <ul className="grid grid-cols-3 gap-2 pb-2">
          {items.map(({ key, title, icon: Icon }) => {
            const active = key === current;
            return (
              <li key={key}>
                <Link
                  to={pathOf(key)}
                  onClick={() => onOpenChange(false)}
                  aria-current={active ? "page" : undefined}
                  className={cn(
                    "flex h-20 flex-col items-center justify-center gap-1.5 rounded-xl border bg-card px-1 text-center text-xs font-semibold focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                    active && "border-primary bg-accent text-accent-foreground",
                  )}
                >
                  <Icon className="size-5" aria-hidden="true" />
                  <span className="leading-tight">{title}</span>
                </Link>
              </li>
            );
          })}
        </ul>
      </SheetContent>
    </Sheet>
  );
}
