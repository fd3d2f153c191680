import type { HTMLAttributes } from "react";
import { cn } from "../../ui/cn";

export function SidebarCard({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn("rounded-xl border bg-card p-2 shadow-sm", className)} {...props} />;
}
