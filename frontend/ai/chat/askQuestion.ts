import { apiFetch } from "../../core/http/apiFetch";
import { apiUrl } from "../../core/http/apiUrl";
import { authHeaders } from "../../core/http/authHeaders";
import { offlineAccountLayer } from "../../core/session/offlineAccount";
import { AiChatError } from "../stream/aiErrorMessage";
import {
  failedResponseMessage,
  readChatAnswer,
  type AnswerProgress,
  type ChatResult,
} from "../stream/chatAnswer";
import type { ChatAttachment } from "./attachments";
import type { WindowMessage } from "./conversationWindow";
import type { ProviderSettings } from "./providers";

export const UNREACHABLE =
  "Tidak dapat menjangkau server. Periksa koneksi internet, lalu kirim ulang.";

export interface Question {
  organizationId: string;
  settings: ProviderSettings;
  messages: WindowMessage[];
  attachments: readonly ChatAttachment[];
}

/** Sends one question and reads its answer; undefined when a newer request replaced it. */
export async function askQuestion(
  question: Question,
  signal: AbortSignal,
  progress: AnswerProgress,
): Promise<ChatResult | undefined> {
  // The assistant always asks the service; the device's local answers and change queue cannot
  // stand in for it, so working locally means the server is out of reach for a question.
  if (offlineAccountLayer().isLocalMode()) throw new AiChatError(UNREACHABLE);
  const { settings } = question;
  const body: Record<string, unknown> = {
    organization_id: question.organizationId,
    provider: settings.format,
    base_url: settings.baseUrl.trim(),
    api_key: settings.apiKey.trim(),
    model: settings.model.trim(),
    messages: question.messages,
  };
  if (question.attachments.length > 0) body.attachments = question.attachments;
  const headers = await authHeaders({
    "content-type": "application/json",
    accept: "text/event-stream",
  });
  const response = await apiFetch(apiUrl("/ai-chat"), {
    method: "POST",
    headers,
    body: JSON.stringify(body),
    cache: "no-store",
    signal,
  });
  if (!progress.isCurrent()) return undefined;
  if (!response.ok) throw new AiChatError(await failedResponseMessage(response));
  return readChatAnswer(response, signal, progress);
}
