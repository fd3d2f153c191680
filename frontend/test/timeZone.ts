import { afterAll, beforeAll } from "vitest";

/** Runs the enclosing suite's tests in `zone` (the process's local time) and restores it after. */
export function inTimeZone(zone: string): void {
  const previous = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (previous === undefined) delete process.env.TZ;
    else process.env.TZ = previous;
  });
}
