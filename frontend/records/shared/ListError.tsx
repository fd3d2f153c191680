/** A list read's failure with the way to read again. */
export function ListError({ message, onRetry }: { message: string; onRetry: () => void }) {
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
