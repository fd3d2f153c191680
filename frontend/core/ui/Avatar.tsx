import { useState } from "react";
import { cn } from "./cn";
import { userInitials, type UserIdentity } from "./userIdentity";

interface AvatarProps {
  user: UserIdentity | null | undefined;
  className?: string;
  /** Letters to show instead of the ones made from the user. */
  initials?: string;
}

/** The user's picture, or their initials on a tinted disc when there is none or it fails. */
export function Avatar({ user, className, initials }: AvatarProps) {
  const image = user?.image || null;
  const [failedImage, setFailedImage] = useState<string | null>(null);
  const showImage = image !== null && failedImage !== image;
  return (
    <span
      className={cn(
        "inline-flex size-9 shrink-0 select-none items-center justify-center overflow-hidden rounded-full bg-primary/15 text-sm font-bold text-primary",
        className,
      )}
    >
      {showImage ? (
        <img
          src={image}
          alt=""
          className="size-full object-cover"
          onError={() => setFailedImage(image)}
        />
      ) : (
        <span aria-hidden="true">{initials ?? userInitials(user)}</span>
      )}
    </span>
  );
}
