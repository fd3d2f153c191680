/** A failed read or export of a list screen, with "Coba lagi", which reads the list again. */
export function ListErrorLine({ message, onRetry }: { message: string; onRetry: () => void }) {
  if (!message) return null;
  return (
    <p role="alert" className="text-sm text-danger">
      {message}{" "}
      <button
        type="button"
        className="font-semibold underline underline-offset-4"
        onClick={onRetry}
      >
        Coba lagi
      </button>
    </p>
  );
}
