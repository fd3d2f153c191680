import { lazy, Suspense, useEffect, useLayoutEffect, useRef, useState } from "react";
import { Loader2, Paperclip, Send, Square, X } from "lucide-react";
import { useAuth } from "../../core/session";
import { Button } from "../../core/ui/Button";
import { Textarea } from "../../core/ui/Input";
import { HistoryPanel } from "../history/HistoryPanel";
import { useChatHistory } from "../history/useChatHistory";
import { ATTACHMENT_ACCEPT } from "./attachments";
import { AiSettingsDialog } from "./AiSettingsDialog";
import { providerByKey } from "./providers";
import { useFollowBottom } from "./useFollowBottom";
import { useAiChat, type ChatMessage } from "./useAiChat";

const AiResponseChart = lazy(() =>
  import("../charts/AiResponseChart").then((m) => ({ default: m.AiResponseChart })),
);

const DraftReview = lazy(() =>
  import("../drafts/DraftReview").then((m) => ({ default: m.DraftReview })),
);

const SUGGESTIONS = [
  "Bagaimana penjualan toko saya 30 hari terakhir?",
  "Produk apa yang stoknya menipis?",
  "Apa yang bisa saya lakukan untuk meningkatkan penjualan?",
];

interface Store {
  organizationId: string | null;
  storeName: string;
}

function MessageView({ message, store }: { message: ChatMessage; store?: Store }) {
  const mine = message.role === "user";
  return (
    <article className={mine ? "ml-auto max-w-[85%]" : "mr-auto w-full max-w-[95%]"}>
      <p className="mb-1 text-xs font-semibold text-muted-foreground">
        {mine ? "Anda" : "Asisten AI"}
      </p>
      <div
        className={
          mine
            ? "whitespace-pre-wrap rounded-lg bg-primary px-3 py-2 text-sm text-primary-foreground"
            : "whitespace-pre-wrap rounded-lg border bg-card px-3 py-2 text-sm"
        }
      >
        {message.content}
      </div>
      {message.files && message.files.length > 0 ? (
        <p className="mt-1 text-xs text-muted-foreground">Lampiran: {message.files.join(", ")}</p>
      ) : null}
      {message.hadDrafts ? (
        <p className="mt-1 text-xs text-muted-foreground">
          Percakapan ini pernah memuat draf. Minta asisten menyiapkan draf baru untuk meninjau dan
          menyimpan data.
        </p>
      ) : null}
      {message.charts && message.charts.length > 0 ? (
        <Suspense fallback={<p className="mt-2 text-xs text-muted-foreground">Memuat grafik…</p>}>
          <div className="mt-2 flex flex-col gap-3">
            {message.charts.map((chart) => (
              <AiResponseChart key={chart.id} chart={chart} />
            ))}
          </div>
        </Suspense>
      ) : null}
      {store?.organizationId && message.drafts && message.drafts.length > 0 ? (
        <Suspense fallback={<p className="mt-2 text-xs text-muted-foreground">Memuat draf…</p>}>
          <div className="mt-2 flex flex-col gap-3">
            {message.drafts.map((draft, index) => (
              <DraftReview
                key={index}
                draft={draft}
                organizationId={store.organizationId as string}
                storeName={store.storeName}
              />
            ))}
          </div>
        </Suspense>
      ) : null}
    </article>
  );
}

/** The store chat: conversation, streamed answer and the question input. */
export function AiChat({
  organizationId,
  storeName,
}: {
  organizationId: string | null;
  storeName: string;
}) {
  const { user } = useAuth();
  const history = useChatHistory(
    user?.id && organizationId ? { userId: user.id, organizationId } : null,
  );
  const chat = useAiChat(organizationId, history.remember);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const bottom = useRef<HTMLDivElement>(null);
  const layout = useRef<HTMLDivElement>(null);
  const questionBox = useRef<HTMLTextAreaElement>(null);
  const provider = providerByKey(chat.settings.provider);

  const follow = useFollowBottom(bottom);
  const sending = chat.pending !== null;
  // A send, a load or a new chat follows the bottom again; these run before the scroll below.
  useEffect(() => {
    if (sending || chat.loadingConversation) follow.restart();
  }, [sending, chat.loadingConversation, follow]);
  useEffect(() => follow.restart(), [chat.conversationId, follow]);
  useEffect(() => follow.keepUp(), [chat.messages, chat.streamed, chat.pending, follow]);

  // The box grows with its text up to six lines and shrinks again whatever changed the text:
  // typing, a suggestion, or the send that empties it.
  useLayoutEffect(() => {
    const box = questionBox.current;
    if (!box) return;
    box.style.height = "auto";
    box.style.height = `${Math.min(144, Math.max(24, box.scrollHeight))}px`;
  }, [chat.input]);

  const empty = chat.messages.length === 0 && !chat.pending;

  const removeConversation = async (id: string) => {
    const current = id === chat.conversationId;
    if (current) chat.stop();
    if ((await history.remove(id)) && current) chat.newChat();
  };

  return (
    <div ref={layout} className="flex min-h-[60vh] flex-col gap-3 lg:flex-row">
      <HistoryPanel
        container={layout}
        history={history}
        currentId={chat.conversationId}
        canStartNew={!empty || chat.loadingConversation}
        onNew={chat.newChat}
        onOpen={(conversation) =>
          void chat.reopen(async () => {
            const loaded = await history.load(conversation);
            return { id: loaded.id, messages: loaded.messages ?? [] };
          })
        }
        onDelete={(id) => void removeConversation(id)}
        onSettings={() => setSettingsOpen(true)}
      />
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        {!chat.ready ? (
          <div className="hidden items-center justify-between rounded-lg border bg-muted/50 px-3 py-2 text-sm lg:flex">
            <span>Mulai chat dengan API key Anda sendiri.</span>
            <Button type="button" variant="link" size="sm" onClick={() => setSettingsOpen(true)}>
              Isi API key
            </Button>
          </div>
        ) : null}

        <div className="flex flex-1 flex-col gap-4 overflow-y-auto" aria-live="polite">
          {chat.loadingConversation ? (
            <p className="text-sm text-muted-foreground" role="status">
              Memuat percakapan…
            </p>
          ) : null}
          {empty && !chat.loadingConversation ? (
            <div className="m-auto flex w-full min-w-0 max-w-md flex-col items-center gap-3 text-center">
              <h2 className="text-lg font-semibold">Ada yang ingin ditanyakan?</h2>
              <p className="text-sm text-muted-foreground">
                {`Pahami penjualan, pantau stok, dan temukan langkah berikutnya untuk ${storeName}.`}
              </p>
              <div className="flex w-full flex-col gap-2">
                {SUGGESTIONS.map((s) => (
                  <Button
                    key={s}
                    type="button"
                    variant="outline"
                    size="sm"
                    className="h-auto min-h-8 whitespace-normal py-1.5"
                    onClick={() => chat.setInput(s)}
                  >
                    {s}
                  </Button>
                ))}
              </div>
            </div>
          ) : null}
          {chat.messages.map((message, index) => (
            <MessageView key={index} message={message} store={{ organizationId, storeName }} />
          ))}
          {chat.pending !== null ? (
            <>
              <MessageView message={{ role: "user", content: chat.pending }} />
              <article className="mr-auto w-full max-w-[95%]" data-testid="ai-streaming">
                <p className="mb-1 text-xs font-semibold text-muted-foreground">Asisten AI</p>
                {chat.phaseText ? (
                  <p className="text-xs text-muted-foreground" role="status">
                    {chat.phaseText}
                    {chat.streamed ? null : (
                      <span className="ml-1 inline-flex gap-0.5" aria-hidden="true">
                        <span className="animate-bounce">.</span>
                        <span className="animate-bounce [animation-delay:150ms]">.</span>
                        <span className="animate-bounce [animation-delay:300ms]">.</span>
                      </span>
                    )}
                  </p>
                ) : null}
                {chat.streamed ? (
                  <div className="whitespace-pre-wrap rounded-lg border bg-card px-3 py-2 text-sm">
                    {chat.streamed}
                    <span className="ml-0.5 animate-pulse" aria-hidden="true">
                      ▍
                    </span>
                  </div>
                ) : null}
              </article>
            </>
          ) : null}
          {chat.context ? <p className="text-xs text-muted-foreground">{chat.context}</p> : null}
          <div ref={bottom} />
        </div>

        {chat.error ? (
          <div
            role="alert"
            className="rounded-lg border border-danger/40 bg-danger/10 px-3 py-2 text-sm"
          >
            {chat.error}
          </div>
        ) : null}

        {chat.attachments.length > 0 ? (
          <ul className="flex flex-wrap gap-2">
            {chat.attachments.map((a) => (
              <li
                key={a.name}
                className="flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs"
              >
                {a.name}
                <button
                  type="button"
                  aria-label={`Hapus lampiran ${a.name}`}
                  onClick={() => chat.removeAttachment(a.name)}
                >
                  <X className="size-3" aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        ) : null}

        <form
          className="flex items-end gap-2 rounded-lg border bg-card p-2"
          onSubmit={(e) => {
            e.preventDefault();
            void chat.send();
          }}
        >
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            accept={ATTACHMENT_ACCEPT}
            onChange={(e) => {
              const files = [...(e.target.files ?? [])];
              e.target.value = "";
              if (files.length > 0) void chat.attach(files);
            }}
          />
          <Button
            type="button"
            variant="ghost"
            size="icon"
            title="JPG, PNG, WebP, PDF, TXT, CSV, XLSX · maks. 3 file / 5 MB"
            aria-label="Lampirkan file"
            disabled={chat.readingFiles || chat.inFlight || !organizationId}
            onClick={() => fileInput.current?.click()}
          >
            {chat.readingFiles ? (
              <Loader2 className="animate-spin" aria-hidden="true" />
            ) : (
              <Paperclip aria-hidden="true" />
            )}
          </Button>
          {chat.readingFiles ? (
            <span className="sr-only" role="status">
              Membaca lampiran…
            </span>
          ) : null}
          <Textarea
            ref={questionBox}
            aria-label="Pertanyaan tentang toko"
            className="max-h-36 min-h-6 flex-1 resize-none border-0 shadow-none focus-visible:ring-0"
            rows={1}
            maxLength={4000}
            value={chat.input}
            disabled={!organizationId}
            placeholder={
              chat.ready ? "Tanyakan tentang toko Anda…" : "Isi API key Anda, lalu mulai bertanya…"
            }
            onChange={(e) => chat.setInput(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
                e.preventDefault();
                void chat.send();
              }
            }}
          />
          <span
            className="hidden max-w-32 truncate text-xs text-muted-foreground sm:inline"
            title={`${provider.name} · ${chat.settings.model}`}
          >
            {chat.settings.model.trim() || "Pilih model"}
          </span>
          {chat.inFlight ? (
            <Button type="button" variant="outline" onClick={chat.stop}>
              <Square aria-hidden="true" />
              Hentikan
            </Button>
          ) : (
            <Button type="submit" disabled={!chat.canSend}>
              <Send aria-hidden="true" />
              Kirim
            </Button>
          )}
        </form>
      </div>

      <AiSettingsDialog
        open={settingsOpen}
        onOpenChange={setSettingsOpen}
        settings={chat.settings}
        onChange={chat.changeSettings}
        ready={chat.ready}
        disabled={chat.inFlight}
      />
    </div>
  );
}
