import { useCallback, useRef, useState } from "react";
import { commitDraft, previewDraft, type DraftReceipt } from "./draftRequests";
import { isDraftComplete, normaliseDraft, type Draft } from "./normaliseDrafts";

const SAVE_UNSURE =
  "Penyimpanan belum dapat dipastikan. Periksa daftar data sebelum mencoba kembali.";

/** Our own failures carry the text to show; a broken connection (TypeError) does not. */
function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && !(error instanceof TypeError) && error.message
    ? error.message
    : fallback;
}

/**
 * The review of one proposed record: its edited values, the price check of a sale, the
 * confirmation and the saving. One key serves every request of the review, so a save sent
 * again after an unclear outcome never makes a second record.
 */
export function useDraftReview(initial: Draft, organizationId: string) {
  const [draft, setDraft] = useState(initial);
  const [receipt, setReceipt] = useState<DraftReceipt | null>(null);
  const [confirmed, setConfirmedState] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [savedId, setSavedId] = useState<number | null>(null);
  const key = useRef(crypto.randomUUID());

  const complete = isDraftComplete(draft);
  const isSale = draft.kind === "sale";
  const locked = sending || savedId !== null;

  /** Merges changed values; a change undoes the check, the confirmation and any error. */
  const change = useCallback((values: Record<string, unknown>) => {
    setDraft(
      (before) =>
        normaliseDraft({ kind: before.kind, values: { ...before.values, ...values } }) ?? before,
    );
    setReceipt(null);
    setConfirmedState(false);
    setError(null);
  }, []);

  const request = () => ({ organizationId, draft, idempotencyKey: key.current, receipt });

  const check = async () => {
    if (!isSale || !complete || locked) return;
    setSending(true);
    setError(null);
    try {
      const checked = await previewDraft(request());
      setReceipt(checked);
      setConfirmedState(false);
    } catch (failure) {
      setError(failureText(failure, SAVE_UNSURE));
    } finally {
      setSending(false);
    }
  };

  const canSave = confirmed && complete && !locked && (!isSale || receipt !== null);

  const save = async () => {
    if (!canSave) return;
    setSending(true);
    setError(null);
    try {
      setSavedId(await commitDraft({ ...request(), receipt: isSale ? receipt : null }));
    } catch (failure) {
      setError(failureText(failure, SAVE_UNSURE));
    } finally {
      setSending(false);
    }
  };

  return {
    draft,
    change,
    receipt,
    confirmed,
    setConfirmed: (value: boolean) => setConfirmedState(value),
    confirmable: !sending && savedId === null && (!isSale || receipt !== null),
    canCheck: isSale && complete && !locked,
    canSave,
    check,
    save,
    error,
    sending,
    savedId,
    locked,
  };
}

export type DraftReviewState = ReturnType<typeof useDraftReview>;
