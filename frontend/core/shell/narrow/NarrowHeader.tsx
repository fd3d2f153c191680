import { StorePickerCompact } from "../../organization/StorePickerCompact";
import { ProfileSheet } from "./ProfileSheet";

export function NarrowHeader({ title }: { title: string }) {
  return (
    <header className="flex shrink-0 items-center gap-2 border-b bg-card/95 px-3 pb-2 pt-[max(0.5rem,var(--android-safe-area-inset-top,0px))] backdrop-blur">
      <h1 className="min-w-0 flex-1 truncate text-lg font-extrabold tracking-tight">{title}</h1>
      <div className="min-w-0 max-w-[45%]">
        <StorePickerCompact />
      </div>
      <ProfileSheet />
    </header>
  );
}
