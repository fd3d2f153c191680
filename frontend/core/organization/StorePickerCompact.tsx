import { ChevronDown } from "lucide-react";
import { useState } from "react";
import { Sheet, SheetContent, SheetTrigger } from "../ui/Sheet";
import { useOrganization } from "./OrganizationProvider";
import { StoreLogo } from "./StoreLogo";
import { StoreOptionList } from "./StoreOptionList";

/** The narrow header's store button and its full-screen "Pilih toko" sheet. */
export function StorePickerCompact() {
  const { currentOrganization, loading } = useOrganization();
  const [open, setOpen] = useState(false);

  if (loading && !currentOrganization) {
    return <div className="h-9 w-28 animate-pulse rounded-md bg-muted" aria-hidden="true" />;
  }

  return (
    <Sheet open={open} onOpenChange={setOpen}>
      <SheetTrigger
        data-testid="store-picker"
        className="flex max-w-full items-center gap-2 rounded-md border bg-card px-2 py-1.5 text-sm font-semibold hover:bg-muted focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <StoreLogo logo={currentOrganization?.logo} className="size-6" />
        <span className="min-w-0 truncate">{currentOrganization?.name ?? "Toko"}</span>
        <ChevronDown className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
      </SheetTrigger>
      <SheetContent title="Pilih toko">
        <StoreOptionList className="mx-auto w-full max-w-md" onChosen={() => setOpen(false)} />
      </SheetContent>
    </Sheet>
  );
}
