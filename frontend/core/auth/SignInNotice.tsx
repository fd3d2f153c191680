import { AlertCircle } from "lucide-react";

/** Failures appear in an alert titled "Kesalahan"; progress notes in a plain line. */
export function SignInNotice({ error, note }: { error: string | null; note: string | null }) {
  return (
    <>
      {error ? (
        <div
          role="alert"
          className="flex gap-3 rounded-md border border-danger/40 bg-danger/10 p-3 text-sm text-danger"
        >
          <AlertCircle className="mt-0.5 size-4 shrink-0" aria-hidden="true" />
          <div className="flex flex-col gap-1">
            <p className="font-bold">Kesalahan</p>
            <p data-testid="sign-in-error">{error}</p>
          </div>
        </div>
      ) : null}
      {note ? (
        <p role="status" className="rounded-md bg-muted p-3 text-sm" data-testid="sign-in-note">
          {note}
        </p>
      ) : null}
    </>
  );
}
