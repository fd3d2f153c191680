import { Sparkles } from "lucide-react";
import { Link } from "react-router";
import { cn } from "../../ui/cn";
import { SidebarCard } from "./SidebarCard";

// Marks of the providers whose keys the assistant works with.
const PROVIDERS = [
  { name: "OpenAI", mark: "O", tone: "bg-foreground text-background" },
  { name: "Anthropic", mark: "A", tone: "bg-[#d97757] text-white" },
  { name: "Gemini", mark: "G", tone: "bg-[#4285f4] text-white" },
];

interface AiCardProps {
  active: boolean;
  collapsed: boolean;
}

export function AiCard({ active, collapsed }: AiCardProps) {
  return (
    <SidebarCard className={cn(active && "border-primary ring-1 ring-primary")}>
      <Link
        to="/ai-connect"
        aria-current={active ? "page" : undefined}
        aria-label={collapsed ? "Asisten AI" : undefined}
        title={collapsed ? "Asisten AI" : undefined}
        className={cn(
          "flex items-center gap-3 rounded-lg px-2 py-2 hover:bg-muted focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
          collapsed && "justify-center px-0",
        )}
      >
        <span className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-gradient-to-br from-primary to-emerald-400 text-primary-foreground">
          <Sparkles className="size-4" aria-hidden="true" />
        </span>
        {collapsed ? null : (
          <span className="flex min-w-0 flex-1 flex-col gap-1">
            <span className="text-sm font-bold">Asisten AI</span>
            <span className="flex gap-1" aria-hidden="true">
              {PROVIDERS.map((provider) => (
                <span
                  key={provider.name}
                  title={provider.name}
                  className={cn(
                    "flex size-4 items-center justify-center rounded-full text-[9px] font-extrabold",
                    provider.tone,
                  )}
                >
                  {provider.mark}
                </span>
              ))}
            </span>
          </span>
        )}
      </Link>
    </SidebarCard>
  );
}
