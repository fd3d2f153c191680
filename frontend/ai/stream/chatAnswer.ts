import { AiChatError, aiErrorMessage } from "./aiErrorMessage";
import { readEventStream } from "./readEventStream";

export const BROKEN_ANSWER_MESSAGE =
  "Koneksi jawaban terputus. Pertanyaan tetap tersedia untuk dikirim ulang.";
export const UNREADABLE_ANSWER_MESSAGE =
  "Jawaban AI belum dapat dibaca. Coba kirim kembali pertanyaan Anda.";
export const MAX_ANSWER_CHARACTERS = 12_100;

export const PHASE_TEXTS = {
  sending: "Mengirim pertanyaan…",
  checking_scope: "Memeriksa lingkup pertanyaan…",
  checking_connection: "Memeriksa koneksi penyedia AI…",
  reading_store: "Membaca ringkasan toko…",
  waiting_provider: "AI sedang menyiapkan jawaban…",
  receiving_answer: "Menerima jawaban AI…",
  preparing_result: "Menyiapkan jawaban, grafik, dan draf…",
} as const;

export type ChatPhase = keyof typeof PHASE_TEXTS;

export interface ChatResult {
  message: string;
  charts?: unknown;
  drafts?: unknown;
  context?: unknown;
}

export interface AnswerProgress {
  /** False once a newer request or a stop replaced this one. */
  isCurrent(): boolean;
  onPhase(phase: ChatPhase): void;
  onText(text: string): void;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The result must carry a non-blank `message`. */
export function checkChatResult(value: unknown): ChatResult {
  if (!isObject(value) || typeof value.message !== "string" || !value.message.trim()) {
    throw new AiChatError(UNREADABLE_ANSWER_MESSAGE);
  }
  return value as unknown as ChatResult;
}

async function readStreamedAnswer(
  response: Response,
  signal: AbortSignal,
  progress: AnswerProgress,
): Promise<unknown> {
  let text = "";
  let result: unknown;
  let finished = false;
  try {
    await readEventStream(response.body, signal, (_name, data) => {
      if (!progress.isCurrent()) return false;
      const event: unknown = JSON.parse(data);
      if (!isObject(event) || typeof event.type !== "string") throw new Error("Bad event");
      switch (event.type) {
        case "status":
          if (typeof event.phase === "string" && Object.hasOwn(PHASE_TEXTS, event.phase)) {
            progress.onPhase(event.phase as ChatPhase);
          }
          return true;
        case "delta":
          if (typeof event.text === "string") {
            text += event.text;
            if (text.length > MAX_ANSWER_CHARACTERS) throw new Error("Answer too long");
            progress.onText(text);
          }
          return true;
        case "reset":
          text = "";
          progress.onText(text);
          return true;
        case "error":
          if (typeof event.status === "number") {
            const code = typeof event.code === "string" ? event.code : undefined;
            throw new AiChatError(aiErrorMessage(event.status, code));
          }
          return true;
        case "done":
          if (!("result" in event)) return true;
          result = event.result;
          finished = true;
          return false;
        default:
          return true;
      }
    });
  } catch (error) {
    if (error instanceof AiChatError || signal.aborted) throw error;
    throw new AiChatError(BROKEN_ANSWER_MESSAGE);
  }
  if (!progress.isCurrent()) return undefined;
  if (!finished) throw new AiChatError(BROKEN_ANSWER_MESSAGE);
  return result;
}

/**
 * The result of a successful chat response, streamed or as one JSON object. Answers undefined
 * when the request stopped being the current one while reading.
 */
export async function readChatAnswer(
  response: Response,
  signal: AbortSignal,
  progress: AnswerProgress,
): Promise<ChatResult | undefined> {
  const type = response.headers.get("content-type") ?? "";
  if (!type.includes("text/event-stream")) {
    let body: unknown;
    try {
      body = await response.json();
    } catch {
      throw new AiChatError(UNREADABLE_ANSWER_MESSAGE);
    }
    return checkChatResult(body);
  }
  const result = await readStreamedAnswer(response, signal, progress);
  if (!progress.isCurrent()) return undefined;
  return checkChatResult(result);
}

/** The message for a response with a status outside 200–299. */
export async function failedResponseMessage(response: Response): Promise<string> {
  let code: string | undefined;
  try {
    const body: unknown = await response.json();
    if (isObject(body) && typeof body.code === "string") code = body.code;
  } catch {
    // No readable body: the status alone decides.
  }
  return aiErrorMessage(response.status, code);
}
