import type { ReactNode } from "react";
import { useWideLayout } from "./useMediaQuery";

interface PageHeadingProps {
  title: string;
  description?: ReactNode;
  /** Shown beside the title in both layouts (for example a period picker). */
  children?: ReactNode;
}

/**
 * The top of a screen. The narrow layout's header already names the page, so title and
 * description appear only in the wide layout; the element beside them always shows.
 */
export function PageHeading({ title, description, children }: PageHeadingProps) {
  const wide = useWideLayout();
  if (!wide && !children) return null;
  return (
    <div className="mb-4 flex flex-wrap items-start justify-between gap-3 md:mb-6">
      {wide ? (
        <div className="min-w-0">
          <h1 className="text-2xl font-extrabold tracking-tight">{title}</h1>
          {description ? <p className="mt-1 text-sm text-muted-foreground">{description}</p> : null}
        </div>
      ) : null}
      {children ? (
        <div className="flex min-w-0 flex-wrap items-center gap-2">{children}</div>
      ) : null}
    </div>
  );
}
