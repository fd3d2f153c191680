export const WIDTH_KEY = "tavelo.ai.history.width";
export const MIN_WIDTH = 192;
export const DEFAULT_WIDTH = 224;
export const WIDTH_STEP = 16;
const MAX_WIDTH = 420;
// The chat beside the panel keeps at least this much room.
const CHAT_ROOM = 320;

/** The widest the panel may be in a container of the given width (unknown: 420). */
export function maxWidth(containerWidth: number | null): number {
  if (containerWidth === null || !Number.isFinite(containerWidth)) return MAX_WIDTH;
  return Math.min(MAX_WIDTH, containerWidth - CHAT_ROOM);
}

export function clampWidth(width: number, containerWidth: number | null): number {
  return Math.max(MIN_WIDTH, Math.min(maxWidth(containerWidth), width));
}

/** The stored width when it is a number from 192 to 420, else the default. */
export function readStoredWidth(text: string | null): number {
  const width = text === null || text.trim() === "" ? NaN : Number(text);
  return Number.isFinite(width) && width >= MIN_WIDTH && width <= MAX_WIDTH ? width : DEFAULT_WIDTH;
}
