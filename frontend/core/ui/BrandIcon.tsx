import { cn } from "./cn";

/** The product's mark, served beside the entry document. */
export function BrandIcon({ className }: { className?: string }) {
  return (
    <img
      src="/tavelo-icon.svg"
      alt=""
      aria-hidden="true"
      className={cn("size-8 shrink-0 rounded-lg", className)}
    />
  );
}
