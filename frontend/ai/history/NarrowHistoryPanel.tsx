import { useRef, useState } from "react";
import { Sheet, SheetContent } from "../../core/ui/Sheet";
import { HistoryContents, type HistoryActions } from "./HistoryContents";
import { HistoryStrip } from "./HistoryStrip";

/**
 * On a narrow screen the history opens as a modal sheet over the chat. Escape or the backdrop
 * close it; choosing a conversation, starting one or opening the settings close it too.
 */
export function NarrowHistoryPanel(props: HistoryActions) {
  const [open, setOpen] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  const focusedBefore = useRef<Element | null>(null);
  // The settings dialog opening as the sheet closes takes the focus itself.
  const settingsTakeFocus = useRef(false);

  const closing =
    <A extends unknown[]>(action: (...args: A) => void, toSettings = false) =>
    (...args: A) => {
      settingsTakeFocus.current = toSettings;
      setOpen(false);
      action(...args);
    };

  // The sheet has no trigger of its own, so focus is handed back here: to what had it when the
  // sheet opened, or to the opener when nothing had.
  const returnFocus = (event: Event) => {
    event.preventDefault();
    if (settingsTakeFocus.current) return;
    const before = focusedBefore.current;
    const usable = before instanceof HTMLElement && before !== document.body && before.isConnected;
    (usable ? before : opener.current)?.focus();
  };

  return (
    <>
      <HistoryStrip
        ref={opener}
        onOpenHistory={() => {
          focusedBefore.current = document.activeElement;
          settingsTakeFocus.current = false;
          setOpen(true);
        }}
        onNew={props.onNew}
        onSettings={props.onSettings}
      />
      <Sheet open={open} onOpenChange={setOpen}>
        <SheetContent
          title="Riwayat chat"
          side="bottom"
          closeLabel="Tutup riwayat chat"
          backdropLabel="Tutup panel riwayat"
          className="max-h-[85%]"
          bodyClassName="flex flex-col gap-2 text-sm"
          onCloseAutoFocus={returnFocus}
        >
          <HistoryContents
            {...props}
            onNew={closing(props.onNew)}
            onOpen={closing(props.onOpen)}
            onSettings={closing(props.onSettings, true)}
          />
        </SheetContent>
      </Sheet>
    </>
  );
}
