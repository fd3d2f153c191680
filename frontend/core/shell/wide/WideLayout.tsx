import { useState, type ReactNode } from "react";
import { StorePickerSidebar } from "../../organization/StorePickerSidebar";
import { cn } from "../../ui/cn";
import type { NavItem, PageKey } from "../navigation";
import { AiCard } from "./AiCard";
import { BrandCard } from "./BrandCard";
import { NavCard } from "./NavCard";
import { ProfileCard } from "./ProfileCard";
import { SidebarCard } from "./SidebarCard";

interface WideLayoutProps {
  items: NavItem[];
  current: PageKey | null;
  children: ReactNode;
}

/** A sidebar column (240 px, collapsed 64 px) of stacked cards beside the content. */
export function WideLayout({ items, current, children }: WideLayoutProps) {
  const [collapsed, setCollapsed] = useState(false);
  const aiAllowed = items.some((item) => item.key === "ai-connect");
  return (
    <div className="flex h-full bg-background">
      <aside
        data-testid="sidebar"
        className={cn(
          "flex h-full shrink-0 flex-col gap-3 overflow-y-auto overflow-x-hidden p-3 transition-[width] duration-200",
          collapsed ? "w-16 px-1.5" : "w-60",
        )}
      >
        <BrandCard collapsed={collapsed} onToggle={() => setCollapsed((value) => !value)} />
        <NavCard
          items={items.filter((item) => item.key !== "ai-connect")}
          current={current}
          collapsed={collapsed}
        />
        {aiAllowed ? <AiCard active={current === "ai-connect"} collapsed={collapsed} /> : null}
        <ProfileCard collapsed={collapsed} />
        <SidebarCard className={cn(collapsed && "flex justify-center")}>
          <StorePickerSidebar collapsed={collapsed} />
        </SidebarCard>
      </aside>
      <main className="min-w-0 flex-1 overflow-y-auto">
        <div className="mx-auto w-full max-w-7xl px-6 py-6">{children}</div>
      </main>
    </div>
  );
}
