import type { ChangeConflict } from "../records";

/**
 * A failed synchronisation request; `status` is absent when no answer arrived, `conflict` is
 * set when the service refused the change because its row changed there meanwhile.
 */
export class SyncFailure extends Error {
  constructor(
    message: string,
    readonly status?: number,
    readonly conflict?: ChangeConflict,
  ) {
    super(message);
    this.name = "SyncFailure";
  }
}

/** The text a failed step leaves on its queue entry and shows. */
export function failureText(error: unknown, fallback = "Sync gagal"): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
