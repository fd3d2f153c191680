import * as DialogPrimitive from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import type { ReactNode } from "react";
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
  /** Where focus goes on closing; by default back to what had it when the sheet opened. */
  onCloseAutoFocus?: (event: Event) => void;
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
  onCloseAutoFocus,
  children,
}: SheetContentProps) {
  const viewport = useVisualViewport();
  const header = (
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
  );
  const body = (
    <div className={cn("min-h-0 flex-1 overflow-y-auto overscroll-contain p-4", bodyClassName)}>
      {children}
    </div>
  );

  // The dialog covers the visible area either way; a bottom sheet keeps its backdrop inside
  // it, so the backdrop stays reachable (as a close button) while the page behind is hidden.
  return (
    <DialogPrimitive.Portal>
      {/* The overlay is what blocks scrolling of the page while the sheet is open. */}
      <DialogPrimitive.Overlay className="fixed inset-0 z-50" />
      <DialogPrimitive.Content
        style={{ top: viewport.top, height: viewport.height }}
        onCloseAutoFocus={onCloseAutoFocus}
        {...(description ? {} : { "aria-describedby": undefined })}
        className={cn(
          "fixed inset-x-0 z-50 flex flex-col text-foreground focus:outline-none",
          side === "full" && "bg-background shadow-2xl motion-safe:animate-slide-up",
          side === "bottom" && "justify-end",
          side === "full" && className,
        )}
      >
        {side === "full" ? (
          <>
            {header}
            {body}
          </>
        ) : (
          <>
            {backdropLabel ? (
              <DialogPrimitive.Close
                aria-label={backdropLabel}
                className="absolute inset-0 cursor-default bg-overlay/60 motion-safe:animate-fade-in focus:outline-none"
              />
            ) : (
              <div aria-hidden="true" className="absolute inset-0 bg-overlay/60" />
            )}
            <div
              className={cn(
                "relative flex max-h-full flex-col rounded-t-2xl border-t bg-background pb-[env(safe-area-inset-bottom)] shadow-2xl motion-safe:animate-slide-up",
                className,
              )}
            >
              {header}
              {body}
            </div>
          </>
        )}
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}
