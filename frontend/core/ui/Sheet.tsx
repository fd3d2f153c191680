import * as DialogPrimitive from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import { cn } from "./cn";
import { useVisualViewport } from "./useVisualViewport";

export const Sheet = DialogPrimitive.Root;
export const SheetTrigger = DialogPrimitive.Trigger;
export const SheetClose = DialogPrimitive.Close;

interface SheetContentProps {
  title: ReactNode;
  description?: ReactNode;
  /** Hides the title visually; it still names the dialog. */
  hideTitle?: boolean;
  /** "full" covers the visible area; "bottom" rises from the bottom edge over a backdrop. */
  side?: "full" | "bottom";
  /** Label of the close button in the header. */
  closeLabel?: string;
  /** Makes the backdrop a button with this label (bottom sheets only). */
  backdropLabel?: string;
  className?: string;
  bodyClassName?: string;
  children: ReactNode;
}

/**
 * A panel over the page, sized to the visual viewport (followed on resize and scroll, so an
 * on-screen keyboard never hides it). While open, the page behind it does not scroll.
 */
export function SheetContent({
  title,
  description,
  hideTitle = false,
  side = "full",
  closeLabel = "Tutup",
  backdropLabel,
  className,
  bodyClassName,
  children,
}: SheetContentProps) {
  const viewport = useVisualViewport();
  const placement: CSSProperties =
    side === "full"
      ? { top: viewport.top, height: viewport.height }
      : {
          bottom: Math.max(0, viewport.layoutHeight - viewport.top - viewport.height),
          maxHeight: viewport.height,
        };

  return (
    <DialogPrimitive.Portal>
      {side === "bottom" ? (
        <DialogPrimitive.Overlay asChild>
          {backdropLabel ? (
            <DialogPrimitive.Close
              aria-label={backdropLabel}
              className="fixed inset-0 z-50 cursor-default bg-overlay/60 motion-safe:animate-fade-in"
            />
          ) : (
            <div className="fixed inset-0 z-50 bg-overlay/60 motion-safe:animate-fade-in" />
          )}
        </DialogPrimitive.Overlay>
      ) : null}
      <DialogPrimitive.Content
        style={placement}
        {...(description ? {} : { "aria-describedby": undefined })}
        className={cn(
          "fixed inset-x-0 z-50 flex flex-col bg-background text-foreground shadow-2xl focus:outline-none motion-safe:animate-slide-up",
          side === "bottom" && "rounded-t-2xl border-t pb-[env(safe-area-inset-bottom)]",
          className,
        )}
      >
        <div
          className={cn(
            "flex shrink-0 items-center gap-3 border-b px-4 py-3",
            side === "full" && "pt-[max(0.75rem,var(--android-safe-area-inset-top,0px))]",
          )}
        >
          <div className={cn("min-w-0 flex-1", hideTitle && "sr-only")}>
            <DialogPrimitive.Title className="truncate text-base font-bold">
              {title}
            </DialogPrimitive.Title>
            {description ? (
              <DialogPrimitive.Description className="text-sm text-muted-foreground">
                {description}
              </DialogPrimitive.Description>
            ) : null}
          </div>
          <DialogPrimitive.Close
            aria-label={closeLabel}
            className="ml-auto rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <X className="size-5" aria-hidden="true" />
          </DialogPrimitive.Close>
        </div>
        <div className={cn("min-h-0 flex-1 overflow-y-auto overscroll-contain p-4", bodyClassName)}>
          {children}
        </div>
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}
