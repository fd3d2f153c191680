/**
 * Wraps a task so that only one run is in flight: a caller that comes while it runs gets the
 * running one's outcome instead of starting a second.
 */
export function oneAtATime<T>(task: () => Promise<T>): () => Promise<T> {
  let running: Promise<T> | null = null;
  return () => {
    running ??= task().finally(() => {
      running = null;
    });
    return running;
  };
}
