import { Link } from "react-router";
import { cn } from "../../ui/cn";
import { pathOf, type NavItem, type PageKey } from "../navigation";
import { SidebarCard } from "./SidebarCard";

interface NavCardProps {
  items: NavItem[];
  current: PageKey | null;
  collapsed: boolean;
}

export function NavCard({ items, current, collapsed }: NavCardProps) {
  return (
    <SidebarCard>
      <nav aria-label="Navigasi">
        <ul className="flex flex-col gap-0.5">
          {items.map(({ key, title, icon: Icon }) => {
            const active = key === current;
            return (
              <li key={key}>
                <Link
                  to={pathOf(key)}
                  aria-current={active ? "page" : undefined}
                  aria-label={collapsed ? title : undefined}
                  title={collapsed ? title : undefined}
                  className={cn(
                    "flex h-10 items-center gap-3 rounded-lg px-3 text-sm font-semibold text-muted-foreground transition-colors hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                    collapsed && "justify-center px-0",
                    active &&
                      "bg-primary text-primary-foreground hover:bg-primary hover:text-primary-foreground",
                  )}
                >
                  <Icon className="size-[18px] shrink-0" aria-hidden="true" />
                  {collapsed ? null : <span className="truncate">{title}</span>}
                </Link>
              </li>
            );
          })}
        </ul>
      </nav>
    </SidebarCard>
  );
}
