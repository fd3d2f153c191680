import { CircleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { Button } from "./Button";
import { cn } from "./cn";

interface ErrorStateProps {
  title?: ReactNode;
  /** The failure's message, shown unchanged. */
  message: ReactNode;
  /** Shows a retry button with this label. */
  retryLabel?: string;
  onRetry?: () => void;
  retrying?: boolean;
  className?: string;
}

/** A failure announced to assistive technology, with an optional retry. */
export function ErrorState({
  title,
  message,
  retryLabel,
  onRetry,
  retrying,
  className,
}: ErrorStateProps) {
  return (
    <div
      role="alert"
      className={cn(
        "flex flex-col items-center gap-3 rounded-lg border border-danger/30 bg-danger/5 px-6 py-8 text-center",
        className,
      )}
    >
      <CircleAlert className="size-8 text-danger" aria-hidden="true" />
      {title ? <p className="text-lg font-bold">{title}</p> : null}
      <p className="max-w-md text-sm text-muted-foreground">{message}</p>
      {retryLabel && onRetry ? (
        <Button variant="outline" onClick={onRetry} disabled={retrying}>
          {retryLabel}
        </Button>
      ) : null}
    </div>
  );
}
