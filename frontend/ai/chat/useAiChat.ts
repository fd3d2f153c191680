import { useCallback, useEffect, useRef, useState } from "react";
import { validateCharts, type ChartSpec } from "../charts/validateCharts";
import { normaliseDrafts, type Draft } from "../drafts/normaliseDrafts";
import { sanitizeMessages, storedMessages } from "../history/sanitizeMessages";
import type { RememberedConversation } from "../history/useChatHistory";
import { AiChatError } from "../stream/aiErrorMessage";
import { PHASE_TEXTS, type ChatPhase } from "../stream/chatAnswer";
import { askQuestion, UNREACHABLE } from "./askQuestion";
import { readAttachments, type ChatAttachment, UNREADABLE_FILE } from "./attachments";
import { contextLine } from "./chatContext";
import { conversationWindow } from "./conversationWindow";
import { initialSettings, isChatReady, type ProviderSettings } from "./providers";

export interface ChatMessage {
  role: "user" | "assistant";
  content: string;
  files?: string[];
  charts?: ChartSpec[];
  /** Proposed records of an answer in the live conversation. */
  drafts?: Draft[];
  /** A reopened answer had proposed records; they are never kept in the history. */
  hadDrafts?: boolean;
}

/** A conversation reopened from the history. */
export interface ReopenedConversation {
  id: string;
  messages: ChatMessage[];
}

const TIME_LIMIT_MS = 95_000;
const KEPT = " Pertanyaan tetap ada di kolom chat.";
const TOO_SLOW =
  "AI membutuhkan waktu terlalu lama. Pertanyaan Anda tetap tersedia untuk dikirim ulang.";
const FALLBACK = "Chat belum dapat diproses. Coba lagi.";
const REOPEN_FAILED =
  "Riwayat belum dapat dibuka. Periksa koneksi Anda, lalu pilih percakapan lagi.";
const TITLE_LENGTH = 100;
export const ATTACHMENT_PROMPT = "Bantu analisis lampiran ini untuk bisnis toko saya.";

class TimeLimit extends Error {}

function failureText(error: unknown): string {
  if (error instanceof TimeLimit) return TOO_SLOW;
  if (error instanceof AiChatError) return error.message;
  if (error instanceof TypeError) return UNREACHABLE;
  return error instanceof Error && error.message ? error.message : FALLBACK;
}

/** The chat of one user in one store; the caller remounts it when either changes. */
export function useAiChat(
  organizationId: string | null,
  onAnswered?: (conversation: RememberedConversation) => void,
) {
  const [conversationId, setConversationId] = useState<string>(() => crypto.randomUUID());
  const [loadingConversation, setLoadingConversation] = useState(false);
  const loadGeneration = useRef(0);
  const [settings, setSettings] = useState<ProviderSettings>(() => initialSettings());
  const [messages, setMessages] = useState<ChatMessage[]>([]);
  const [input, setInput] = useState("");
  const [attachments, setAttachments] = useState<ChatAttachment[]>([]);
  const [readingFiles, setReadingFiles] = useState(false);
  const [pending, setPending] = useState<string | null>(null);
  const [streamed, setStreamed] = useState("");
  const [phase, setPhase] = useState<ChatPhase | null>(null);
  const [context, setContext] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const current = useRef<AbortController | null>(null);
  const fileGeneration = useRef(0);

  useEffect(() => () => current.current?.abort(), []);

  const ready = isChatReady(settings);
  const inFlight = pending !== null;
  const canSend =
    Boolean(organizationId) &&
    ready &&
    input.trim() !== "" &&
    !readingFiles &&
    !inFlight &&
    !loadingConversation;

  /** Hands the conversation as shown to the history, under this conversation's id. */
  const remember = useCallback(
    (shown: ChatMessage[], question: string) => {
      const title = shown.find((m) => m.role === "user")?.content ?? question;
      onAnswered?.({
        id: conversationId,
        title: title.slice(0, TITLE_LENGTH),
        updatedAt: Date.now(),
        messages: storedMessages(shown),
      });
    },
    [conversationId, onAnswered],
  );

  const stop = useCallback(() => {
    current.current?.abort();
    current.current = null;
    setPending(null);
    setStreamed("");
    setPhase(null);
  }, []);

  const send = useCallback(async () => {
    const question = input.trim();
    if (!question || !organizationId || !ready || current.current || readingFiles) return;
    if (loadingConversation) return;
    const controller = new AbortController();
    current.current = controller;
    const isCurrent = () => current.current === controller;
    setError(null);
    setPhase("sending");
    setStreamed("");
    setPending(question);
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      controller.abort(new TimeLimit());
    }, TIME_LIMIT_MS);
    try {
      const result = await askQuestion(
        {
          organizationId,
          settings,
          messages: conversationWindow(messages, question),
          attachments,
        },
        controller.signal,
        { isCurrent, onPhase: setPhase, onText: setStreamed },
      );
      if (!result || !isCurrent()) return;
      // Keys and over-long texts never stay on screen nor reach the history.
      const shown = sanitizeMessages<ChatMessage>(
        [
          ...messages,
          { role: "user", content: question, files: attachments.map((a) => a.name) },
          {
            role: "assistant",
            content: result.message,
            charts: validateCharts(result.charts),
            drafts: normaliseDrafts(result.drafts),
          },
        ],
        settings.apiKey,
      );
      setMessages(shown);
      remember(shown, question);
      setContext(contextLine(result.context));
      setInput("");
      setAttachments([]);
    } catch (failure) {
      if (!isCurrent()) return;
      if (controller.signal.aborted && !timedOut) return;
      setError(`${failureText(timedOut ? new TimeLimit() : failure)}${KEPT}`);
    } finally {
      clearTimeout(timer);
      if (isCurrent()) {
        current.current = null;
        setPending(null);
        setStreamed("");
        setPhase(null);
      }
    }
  }, [
    attachments,
    input,
    loadingConversation,
    messages,
    organizationId,
    readingFiles,
    ready,
    remember,
    settings,
  ]);

  const attach = useCallback(
    async (files: File[]) => {
      const generation = ++fileGeneration.current;
      setError(null);
      setReadingFiles(true);
      try {
        const read = await readAttachments(files, attachments);
        if (generation !== fileGeneration.current) return;
        setAttachments((before) => [...before, ...read]);
        setInput((text) => (text.trim() ? text : ATTACHMENT_PROMPT));
      } catch (failure) {
        if (generation !== fileGeneration.current) return;
        setError(failure instanceof AiChatError ? failure.message : UNREADABLE_FILE);
      } finally {
        if (generation === fileGeneration.current) setReadingFiles(false);
      }
    },
    [attachments],
  );

  // Leaving a conversation while its answer streams keeps the part that arrived, so the
  // question and that text can still be read from the history.
  const keepStreamedPart = useCallback(() => {
    if (pending === null || !streamed.trim()) return;
    const shown = sanitizeMessages<ChatMessage>(
      [...messages, { role: "user", content: pending }, { role: "assistant", content: streamed }],
      settings.apiKey,
    );
    remember(shown, pending);
  }, [messages, pending, remember, settings.apiKey, streamed]);

  const newChat = useCallback(() => {
    keepStreamedPart();
    stop();
    loadGeneration.current += 1;
    setLoadingConversation(false);
    setConversationId(crypto.randomUUID());
    setMessages([]);
    setContext(null);
    setError(null);
    setInput("");
    setAttachments([]);
  }, [keepStreamedPart, stop]);

  // Only the latest choice applies; a failed load leaves the current conversation as it was.
  const reopen = useCallback(
    async (load: () => Promise<ReopenedConversation>) => {
      const generation = ++loadGeneration.current;
      stop();
      setError(null);
      setLoadingConversation(true);
      try {
        const conversation = await load();
        if (generation !== loadGeneration.current) return;
        setConversationId(conversation.id);
        setMessages(conversation.messages);
        setContext(null);
        setInput("");
        setAttachments([]);
      } catch {
        if (generation === loadGeneration.current) setError(REOPEN_FAILED);
      } finally {
        if (generation === loadGeneration.current) setLoadingConversation(false);
      }
    },
    [stop],
  );

  const changeSettings = useCallback((next: ProviderSettings) => {
    setSettings(next);
    setError(null);
  }, []);

  return {
    settings,
    changeSettings,
    ready,
    messages,
    input,
    setInput,
    attachments,
    removeAttachment: (name: string) => setAttachments((all) => all.filter((a) => a.name !== name)),
    attach,
    readingFiles,
    pending,
    streamed,
    phaseText: phase ? PHASE_TEXTS[phase] : null,
    context,
    error,
    canSend,
    inFlight,
    send,
    stop,
    newChat,
    conversationId,
    loadingConversation,
    reopen,
  };
}

export type AiChatState = ReturnType<typeof useAiChat>;
