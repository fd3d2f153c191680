import { forwardRef, type ReactNode } from "react";
import { MessageSquarePlus, PanelLeftOpen, Settings2 } from "lucide-react";
import { Button } from "../../core/ui/Button";

interface HistoryStripProps {
  onOpenHistory: () => void;
  onNew: () => void;
  onSettings: () => void;
}

function IconButton(props: { label: string; icon: ReactNode; onClick: () => void }) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon-sm"
      aria-label={props.label}
      onClick={props.onClick}
    >
      {props.icon}
    </Button>
  );
}

/** The closed history panel: a strip of icon buttons; the ref is the one that opens it. */
export const HistoryStrip = forwardRef<HTMLButtonElement, HistoryStripProps>(function HistoryStrip(
  { onOpenHistory, onNew, onSettings },
  opener,
) {
  return (
    <aside className="flex items-center gap-2 border-b pb-2 lg:flex-col lg:border-b-0 lg:border-r lg:pb-0 lg:pr-2">
      <Button
        ref={opener}
        type="button"
        variant="ghost"
        size="icon-sm"
        aria-label="Buka riwayat chat"
        aria-expanded={false}
        onClick={onOpenHistory}
      >
        <PanelLeftOpen aria-hidden="true" />
      </Button>
      <IconButton
        label="Mulai chat baru"
        icon={<MessageSquarePlus aria-hidden="true" />}
        onClick={onNew}
      />
      <IconButton
        label="Konfigurasi"
        icon={<Settings2 aria-hidden="true" />}
        onClick={onSettings}
      />
    </aside>
  );
});
