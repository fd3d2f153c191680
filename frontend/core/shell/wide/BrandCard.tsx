import { PanelLeftClose } from "lucide-react";
import { BrandIcon } from "../../ui/BrandIcon";
import { SidebarCard } from "./SidebarCard";

interface BrandCardProps {
  collapsed: boolean;
  onToggle: () => void;
}

export function BrandCard({ collapsed, onToggle }: BrandCardProps) {
  if (collapsed) {
    return (
      <SidebarCard className="flex justify-center">
        <button
          type="button"
          aria-label="Perluas sidebar"
          title="Perluas sidebar"
          onClick={onToggle}
          className="rounded-lg focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <BrandIcon />
        </button>
      </SidebarCard>
    );
  }
  return (
    <SidebarCard className="flex items-center gap-2">
      <BrandIcon />
      <span className="flex-1 text-lg font-extrabold tracking-tight">tavelo</span>
      <button
        type="button"
        aria-label="Ciutkan sidebar"
        title="Ciutkan sidebar"
        onClick={onToggle}
        className="rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <PanelLeftClose className="size-4" aria-hidden="true" />
      </button>
    </SidebarCard>
  );
}
