export interface WindowMessage {
  role: "user" | "assistant";
  content: string;
}

const WINDOW_MESSAGES = 18;
const MESSAGE_CHARACTERS = 4000;
const WINDOW_CHARACTERS = 20_000;

/** The recent conversation sent with a question, kept within the service's limits. */
export function conversationWindow(
  messages: readonly WindowMessage[],
  question: string,
): WindowMessage[] {
  let window = messages.slice(-WINDOW_MESSAGES).map((m) => ({
    role: m.role,
    content: m.content.slice(0, MESSAGE_CHARACTERS),
  }));
  const total = () => window.reduce((sum, m) => sum + m.content.length, 0) + question.length;
  while (window.length > 0 && total() > WINDOW_CHARACTERS) window = window.slice(2);
  return [...window, { role: "user", content: question }];
}
