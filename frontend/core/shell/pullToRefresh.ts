// The pull-to-refresh gesture of the narrow layout, as pure rules over touch positions.

export const PULL_MAX = 110;
export const PULL_THRESHOLD = 72;
export const REFRESHING_HEIGHT = 44;

export interface Point {
  x: number;
  y: number;
}

/** The pull distance for a move: downward travel within 0..110; sideways moves keep it. */
export function nextPullDistance(start: Point, now: Point, previous: number): number {
  const dx = now.x - start.x;
  const dy = now.y - start.y;
  if (Math.abs(dx) > Math.abs(dy)) return previous;
  return Math.min(PULL_MAX, Math.max(0, dy));
}

export function releaseRefreshes(distance: number): boolean {
  return distance >= PULL_THRESHOLD;
}

export function indicatorHeight(distance: number, refreshing: boolean): number {
  return refreshing ? REFRESHING_HEIGHT : Math.min(distance, PULL_THRESHOLD);
}

export function indicatorText(distance: number, refreshing: boolean): string {
  if (refreshing) return "Memuat ulang…";
  return releaseRefreshes(distance) ? "Lepas untuk memuat ulang" : "Tarik untuk memuat ulang";
}

function scrollsVertically(element: Element): boolean {
  if (element.scrollHeight <= element.clientHeight) return false;
  const overflow = getComputedStyle(element).overflowY;
  return overflow === "auto" || overflow === "scroll";
}

/**
 * A touch may start a pull only at the top of the content area, outside dialogs, and when no
 * scrollable element between the touched one and the content area is scrolled down.
 */
export function canStartPull(target: Element | null, content: Element): boolean {
  if (content.scrollTop > 0) return false;
  if (!target || !content.contains(target)) return false;
  if (target.closest('[role="dialog"], [role="alertdialog"]')) return false;
  for (let node: Element | null = target; node && node !== content; node = node.parentElement) {
    if (scrollsVertically(node) && node.scrollTop > 0) return false;
  }
  return true;
}
