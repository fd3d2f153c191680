import { ChevronsUpDown } from "lucide-react";
import { useState } from "react";
import { useOrganization } from "./OrganizationProvider";
import { StoreLogo } from "./StoreLogo";
import { StoreOptionList } from "./StoreOptionList";

/** The wide sidebar's store panel: the active store, expanding to the list of stores. */
export function StorePickerSidebar({ collapsed }: { collapsed: boolean }) {
  const { currentOrganization } = useOrganization();
  const [expanded, setExpanded] = useState(false);

  if (collapsed) {
    return (
      <span role="img" aria-label={currentOrganization?.name ?? "Tidak ada toko"}>
        <StoreLogo logo={null} className="size-9" />
      </span>
    );
  }

  return (
    <div className="flex flex-col gap-2" data-testid="store-picker">
      <button
        type="button"
        aria-expanded={expanded}
        onClick={() => setExpanded((value) => !value)}
        className="flex w-full items-center gap-3 rounded-md text-left"
      >
        <StoreLogo logo={currentOrganization?.logo} />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-bold">
            {currentOrganization?.name ?? "Tidak ada toko"}
          </span>
          {currentOrganization ? (
            <span className="block truncate text-xs text-muted-foreground">
              {currentOrganization.slug}
            </span>
          ) : null}
        </span>
        <ChevronsUpDown className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
      </button>
      {expanded ? (
        <StoreOptionList className="border-t pt-2" onChosen={() => setExpanded(false)} />
      ) : null}
    </div>
  );
}
