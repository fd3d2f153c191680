import { validateCharts, type ChartSpec } from "../charts/validateCharts";
import { redactKeys } from "./redactKeys";

export const KEPT_MESSAGES = 40;
export const USER_CONTENT_LIMIT = 4000;
export const ASSISTANT_CONTENT_LIMIT = 12_100;

/** A message as the history keeps it: nothing else ever leaves the chat. */
export interface StoredMessage {
  role: "user" | "assistant";
  content: string;
  charts?: ChartSpec[];
  hadDrafts?: true;
}

/** Any chat message: what the screen shows (attachment names, drafts) passes through as is. */
export interface SanitizableMessage {
  role: "user" | "assistant";
  content: string;
  charts?: unknown;
  drafts?: readonly unknown[];
  hadDrafts?: boolean;
}

function cutRedacted(text: string, limit: number, apiKey?: string): string {
  return redactKeys(text, apiKey).slice(0, limit);
}

function sanitizeChart(chart: ChartSpec, apiKey?: string): ChartSpec {
  return {
    ...chart,
    title: cutRedacted(chart.title, 120, apiKey),
    description: cutRedacted(chart.description, 240, apiKey),
    note: cutRedacted(chart.note, 500, apiKey),
    labels: chart.labels.map((label) => cutRedacted(label, 200, apiKey)),
    series: chart.series.map((s) => ({ ...s, name: cutRedacted(s.name, 80, apiKey) })),
  };
}

/**
 * The last 40 messages with keys redacted and texts cut to what the history keeps; the members
 * the history never stores stay on the returned copies for the screen.
 */
export function sanitizeMessages<T extends SanitizableMessage>(
  messages: readonly T[],
  apiKey?: string,
): T[] {
  return messages.slice(-KEPT_MESSAGES).map((message) => {
    const limit = message.role === "user" ? USER_CONTENT_LIMIT : ASSISTANT_CONTENT_LIMIT;
    const charts = validateCharts(message.charts).map((c) => sanitizeChart(c, apiKey));
    const copy: T = { ...message, content: cutRedacted(message.content, limit, apiKey) };
    delete copy.charts;
    delete copy.hadDrafts;
    if (charts.length > 0) copy.charts = charts;
    // The mark belongs to messages read back from the history; a live answer shows its drafts.
    if (message.hadDrafts === true) copy.hadDrafts = true;
    return copy;
  });
}

/**
 * The stored form of sanitised messages: only the members the history allows. Drafts are never
 * kept; a message that carried them is marked so a reopened conversation can say so.
 */
export function storedMessages(messages: readonly SanitizableMessage[]): StoredMessage[] {
  return messages.map((m) => {
    const stored: StoredMessage = { role: m.role, content: m.content };
    const charts = validateCharts(m.charts);
    if (m.role === "assistant" && charts.length > 0) stored.charts = charts;
    if (m.hadDrafts === true || (m.drafts?.length ?? 0) > 0) stored.hadDrafts = true;
    return stored;
  });
}
