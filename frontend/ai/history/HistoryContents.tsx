import { MessageSquarePlus, Settings2, Trash2 } from "lucide-react";
import { Button } from "../../core/ui/Button";
import type { ChatHistory } from "./useChatHistory";
import type { Conversation } from "./storedConversation";

const SAVED_NOTE =
  "30 chat terakhir tersimpan di akun Anda, terpisah per toko. API key dan isi lampiran tidak disimpan.";
const NOT_SYNCED = "Riwayat belum tersinkron. Percakapan sesi ini tetap tersedia.";

/** What the chat hands the history panel, wide or narrow. */
export interface HistoryActions {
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

/** The panel's body below its heading: actions, the conversations and the sync status. */
export function HistoryContents(props: HistoryActions) {
  const { history, currentId } = props;
  return (
    <>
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
      <ul className="flex flex-col gap-1 lg:flex-1 lg:overflow-y-auto">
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
    </>
  );
}
