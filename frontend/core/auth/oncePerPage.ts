// Work that must run once per page load even when React mounts a screen twice (development's
// strict mode): the second mount gets the first one's promise.

const running = new Map<string, Promise<unknown>>();

export function oncePerPage<T>(key: string, work: () => Promise<T>): Promise<T> {
  const existing = running.get(key);
  if (existing) return existing as Promise<T>;
  const started = work();
  running.set(key, started);
  return started;
}
