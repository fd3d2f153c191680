import { LoaderCircle } from "lucide-react";
import { cn } from "./cn";

interface SpinnerProps {
  className?: string;
  size?: "sm" | "md" | "lg";
  /** Text read by assistive technology; the spinner itself is decorative. */
  label?: string;
}

const SIZES = { sm: "size-4", md: "size-6", lg: "size-10" } as const;

export function Spinner({ className, size = "md", label }: SpinnerProps) {
  return (
    <LoaderCircle
      role={label ? "status" : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
      className={cn("animate-spin text-primary", SIZES[size], className)}
    />
  );
}

/** A centred spinner with a line of text, for whole screens or content areas. */
export function LoadingScreen({ text, className }: { text: string; className?: string }) {
  return (
    <div
      role="status"
      aria-busy="true"
      className={cn("flex h-full min-h-40 flex-col items-center justify-center gap-3", className)}
    >
      <Spinner size="lg" />
      <p className="text-sm text-muted-foreground">{text}</p>
    </div>
  );
}
