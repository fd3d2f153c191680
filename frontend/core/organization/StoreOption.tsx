import { Check } from "lucide-react";
import { cn } from "../ui/cn";
import { Spinner } from "../ui/Spinner";
import type { Organization } from "./organizationTypes";
import { StoreLogo } from "./StoreLogo";

interface StoreOptionProps {
  organization: Organization;
  active: boolean;
  switching: boolean;
  disabled: boolean;
  onChoose(): void;
}

/** One store in a picker's list: logo, name and slug; the active one highlighted. */
export function StoreOption({
  organization,
  active,
  switching,
  disabled,
  onChoose,
}: StoreOptionProps) {
  return (
    <button
      type="button"
      aria-current={active ? "true" : undefined}
      disabled={disabled}
      onClick={onChoose}
      className={cn(
        "flex w-full items-center gap-3 rounded-md px-2 py-2 text-left hover:bg-muted disabled:opacity-60",
        active && "bg-primary/10 text-primary",
      )}
    >
      <StoreLogo logo={organization.logo} />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-semibold">{organization.name}</span>
        <span className="block truncate text-xs text-muted-foreground">{organization.slug}</span>
      </span>
      {switching ? (
        <Spinner size="sm" />
      ) : active ? (
        <Check className="size-4" aria-hidden="true" />
      ) : null}
    </button>
  );
}
