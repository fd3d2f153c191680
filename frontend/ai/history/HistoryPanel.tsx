import { useState, type CSSProperties, type ReactNode, type RefObject } from "react";
import { MessageSquarePlus, PanelLeftClose, PanelLeftOpen, Settings2, Trash2 } from "lucide-react";
import { Button } from "../../core/ui/Button";
import type { ChatHistory } from "./useChatHistory";
import type { Conversation } from "./storedConversation";
import { usePanelWidth } from "./usePanelWidth";

const SAVED_NOTE =
  "30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.";
const NOT_SYNCED = "Riwayat belum tersinkron. Percakapan sesi ini tetap tersedia.";

interface HistoryPanelProps {
  /** The element holding the panel and the chat, whose width bounds the panel's. */
  container: RefObject<HTMLElement | null>;
  history: ChatHistory;
  currentId: string;
  canStartNew: boolean;
  onNew: () => void;
  onOpen: (conversation: Conversation) => void;
  onDelete: (id: string) => void;
  onSettings: () => void;
}

function SyncStatus({ history }: { history: ChatHistory }) {
  if (history.storageUnavailable) {
    return (
      <div className="flex flex-col gap-1" role="status">
        <p>{history.syncError || NOT_SYNCED}</p>
        <Button type="button" variant="outline" size="sm" onClick={() => void history.retry()}>
          Coba sinkronkan lagi
        </Button>
      </div>
    );
  }
  return <p role="status">{history.syncing ? "Menyinkronkan riwayat…" : SAVED_NOTE}</p>;
}

/** The conversations of this user in this store, beside the chat. */
export function HistoryPanel(props: HistoryPanelProps) {
  const { history, currentId } = props;
  const [open, setOpen] = useState(true);
  const { width, separator } = usePanelWidth(props.container);
  const iconButton = (label: string, icon: ReactNode, onClick: () => void, expanded?: boolean) => (
    <Button
      type="button"
      variant="ghost"
      size="icon-sm"
      aria-label={label}
      aria-expanded={expanded}
      onClick={onClick}
    >
      {icon}
    </Button>
  );
  const toggle = open
    ? iconButton(
        "Tutup riwayat chat",
        <PanelLeftClose aria-hidden="true" />,
        () => setOpen(false),
        true,
      )
    : iconButton(
        "Buka riwayat chat",
        <PanelLeftOpen aria-hidden="true" />,
        () => setOpen(true),
        false,
      );
  if (!open) {
    return (
      <aside className="flex flex-col items-center gap-2 border-r pr-2">
        {toggle}
        {iconButton("Mulai chat baru", <MessageSquarePlus aria-hidden="true" />, props.onNew)}
        {iconButton("Konfigurasi", <Settings2 aria-hidden="true" />, props.onSettings)}
      </aside>
    );
  }
  const style = { "--history-width": `${width}px` } as CSSProperties;
  return (
    <>
      <aside
        style={style}
        className="flex w-full shrink-0 flex-col gap-2 border-b pb-2 text-sm lg:w-[var(--history-width)] lg:border-b-0 lg:pb-0"
      >
        <div className="flex items-center justify-between gap-2">
          <h2 className="font-semibold">Riwayat chat</h2>
          {toggle}
        </div>
        <div className="flex flex-wrap gap-2">
          {props.canStartNew ? (
            <Button
              type="button"
              variant="outline"
              size="sm"
              aria-label="Mulai chat baru"
              onClick={props.onNew}
            >
              <MessageSquarePlus aria-hidden="true" />
              Chat baru
            </Button>
          ) : null}
          <Button type="button" variant="ghost" size="sm" onClick={props.onSettings}>
            <Settings2 aria-hidden="true" />
            Konfigurasi
          </Button>
        </div>
        {history.loading ? <p className="text-muted-foreground">Memuat riwayat…</p> : null}
        {!history.loading && history.history.length === 0 ? (
          <p className="text-muted-foreground">Percakapan Anda akan muncul di sini.</p>
        ) : null}
        <ul className="flex max-h-72 flex-col gap-1 overflow-y-auto lg:max-h-none lg:flex-1">
          {history.history.map((conversation) => (
            <li key={conversation.id} className="group flex items-center gap-1">
              <button
                type="button"
                className="flex-1 truncate rounded px-2 py-1 text-left hover:bg-muted aria-[current=true]:bg-muted aria-[current=true]:font-semibold"
                aria-label={`Buka chat: ${conversation.title}`}
                aria-current={conversation.id === currentId}
                onClick={() => props.onOpen(conversation)}
              >
                {conversation.title}
              </button>
              <button
                type="button"
                className="rounded p-1 opacity-0 hover:bg-muted focus-visible:opacity-100 group-hover:opacity-100 [@media(hover:none)]:opacity-100"
                aria-label={`Hapus chat: ${conversation.title}`}
                onClick={() => props.onDelete(conversation.id)}
              >
                <Trash2 className="size-4" aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
        <div className="text-xs text-muted-foreground">
          <SyncStatus history={history} />
        </div>
      </aside>
      <div
        {...separator}
        className="hidden w-1.5 shrink-0 cursor-col-resize rounded bg-border hover:bg-ring focus-visible:bg-ring focus-visible:outline-none lg:block"
      />
    </>
  );
}
