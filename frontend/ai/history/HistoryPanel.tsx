import { useState, type CSSProperties, type RefObject } from "react";
import { PanelLeftClose } from "lucide-react";
import { useMediaQuery } from "../../core/shell/useMediaQuery";
import { Button } from "../../core/ui/Button";
import { HistoryContents, type HistoryActions } from "./HistoryContents";
import { HistoryStrip } from "./HistoryStrip";
import { NarrowHistoryPanel } from "./NarrowHistoryPanel";
import { usePanelWidth } from "./usePanelWidth";

/** From this width the panel stands beside the chat; below it opens over the chat. */
const WIDE_PANEL_QUERY = "(min-width: 1024px)";

interface HistoryPanelProps extends HistoryActions {
  /** The element holding the panel and the chat, whose width bounds the panel's. */
  container: RefObject<HTMLElement | null>;
}

function WideHistoryPanel({ container, ...actions }: HistoryPanelProps) {
  const [open, setOpen] = useState(true);
  const { width, separator } = usePanelWidth(container);
  if (!open) {
    return (
      <HistoryStrip
        onOpenHistory={() => setOpen(true)}
        onNew={actions.onNew}
        onSettings={actions.onSettings}
      />
    );
  }
  const style = { "--history-width": `${width}px` } as CSSProperties;
  return (
    <>
      <aside
        style={style}
        className="flex w-[var(--history-width)] shrink-0 flex-col gap-2 text-sm"
      >
        <div className="flex items-center justify-between gap-2">
          <h2 className="font-semibold">Riwayat chat</h2>
          <Button
            type="button"
            variant="ghost"
            size="icon-sm"
            aria-label="Tutup riwayat chat"
            aria-expanded={true}
            onClick={() => setOpen(false)}
          >
            <PanelLeftClose aria-hidden="true" />
          </Button>
        </div>
        <HistoryContents {...actions} />
      </aside>
      <div
        {...separator}
        className="w-1.5 shrink-0 cursor-col-resize rounded bg-border hover:bg-ring focus-visible:bg-ring focus-visible:outline-none"
      />
    </>
  );
}

/** The conversations of this user in this store: beside the chat, or over it on narrow screens. */
export function HistoryPanel({ container, ...actions }: HistoryPanelProps) {
  const wide = useMediaQuery(WIDE_PANEL_QUERY);
  if (wide) return <WideHistoryPanel container={container} {...actions} />;
  return <NarrowHistoryPanel {...actions} />;
}
