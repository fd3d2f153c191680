import { Store } from "lucide-react";
import { useState } from "react";
import { cn } from "../ui/cn";

/** The store's logo, or a store icon when it has none or the image fails. */
export function StoreLogo({
  logo,
  className,
}: {
  logo: string | null | undefined;
  className?: string;
}) {
  const [failed, setFailed] = useState<string | null>(null);
  const showImage = Boolean(logo) && failed !== logo;
  return (
    <span
      className={cn(
        "inline-flex size-8 shrink-0 items-center justify-center overflow-hidden rounded-md bg-primary/10 text-primary",
        className,
      )}
    >
      {showImage ? (
        <img
          src={logo ?? ""}
          alt=""
          className="size-full object-cover"
          onError={() => setFailed(logo ?? null)}
        />
      ) : (
        <Store className="size-4" aria-hidden="true" />
      )}
    </span>
  );
}
