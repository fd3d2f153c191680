import { Ellipsis, type LucideIcon } from "lucide-react";
import { forwardRef, useState } from "react";
import { Link } from "react-router";
import { cn } from "../../ui/cn";
import { pathOf, splitBottomNav, type NavItem, type PageKey } from "../navigation";
import { MoreSheet } from "./MoreSheet";
import { BUBBLE_SLIDE_MS, useBubbleIcon } from "./useBubbleIcon";

interface Slot {
  id: string;
  title: string;
  icon: LucideIcon;
}

interface BottomNavProps {
  items: NavItem[];
  current: PageKey | null;
}

const MORE_SLOT: Slot = { id: "lainnya", title: "Lainnya", icon: Ellipsis };

const slotClass =
  "relative z-10 flex h-full flex-1 flex-col items-center justify-end gap-0.5 pb-2 text-[11px] font-semibold text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring";

/** "Menu utama": four slots and a fifth for the single item left, or "Lainnya" for several. */
export const BottomNav = forwardRef<HTMLElement, BottomNavProps>(({ items, current }, ref) => {
  const [moreOpen, setMoreOpen] = useState(false);
  const { slots: navSlots, more } = splitBottomNav(items);
  const slots: Slot[] = [
    ...navSlots.map((item) => ({ id: item.key, title: item.title, icon: item.icon })),
    ...(more.length > 0 ? [MORE_SLOT] : []),
  ];
  const inMore = more.some((item) => item.key === current);
  const activeSlot = inMore ? slots.length - 1 : slots.findIndex((slot) => slot.id === current);
  const bubbleSlot = useBubbleIcon(activeSlot);
  const BubbleIcon = slots[bubbleSlot]?.icon;

  return (
    <nav
      ref={ref}
      aria-label="Menu utama"
      className="fixed inset-x-0 bottom-0 z-40 border-t bg-card/95 pb-[max(env(safe-area-inset-bottom),var(--android-safe-area-inset-bottom,0px))] shadow-[0_-4px_16px_rgba(0,0,0,0.06)] backdrop-blur"
    >
      <div className="relative mx-auto flex h-16 max-w-lg">
        {activeSlot >= 0 ? (
          <span
            aria-hidden="true"
            data-testid="nav-bubble"
            className="pointer-events-none absolute inset-y-0 left-0 flex justify-center transition-transform ease-[cubic-bezier(0.22,1,0.36,1)] motion-reduce:transition-none"
            style={{
              width: `${100 / slots.length}%`,
              transform: `translateX(${activeSlot * 100}%)`,
              transitionDuration: `${BUBBLE_SLIDE_MS}ms`,
            }}
          >
            <span className="absolute -top-4 flex size-12 items-center justify-center rounded-full border-4 border-background bg-primary text-primary-foreground shadow-lg">
              {BubbleIcon ? <BubbleIcon className="size-5" /> : null}
            </span>
          </span>
        ) : null}
        {slots.map((slot, index) => {
          const active = index === activeSlot;
          const content = (
            <>
              <slot.icon
                aria-hidden="true"
                className={cn("mb-0.5 size-5", active && "invisible")}
              />
              <span className={cn(active && "text-primary")}>{slot.title}</span>
            </>
          );
          if (slot === MORE_SLOT) {
            return (
              <button
                key={slot.id}
                type="button"
                aria-haspopup="dialog"
                aria-expanded={moreOpen}
                aria-current={active ? "page" : undefined}
                className={slotClass}
                onClick={() => setMoreOpen(true)}
              >
                {content}
              </button>
            );
          }
          return (
            <Link
              key={slot.id}
              to={pathOf(slot.id as PageKey)}
              aria-current={active ? "page" : undefined}
              className={slotClass}
            >
              {content}
            </Link>
          );
        })}
      </div>
      <MoreSheet open={moreOpen} onOpenChange={setMoreOpen} items={more} current={current} />
    </nav>
  );
});
BottomNav.displayName = "BottomNav";
