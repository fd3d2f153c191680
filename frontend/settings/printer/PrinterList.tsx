import { Check } from "lucide-react";
import type { ThermalPrinter } from "../../printing/transport/thermalPrinter";
import { cn } from "../../core/ui/cn";
import { Spinner } from "../../core/ui/Spinner";

interface PrinterListProps {
  checking: boolean;
  printers: readonly ThermalPrinter[];
  selectedId: string | null;
  connected: boolean;
  emptyHint: string;
  onSelect(printer: ThermalPrinter): void;
}

/** The listed printers; pressing one chooses it without connecting. */
export function PrinterList({
  checking,
  printers,
  selectedId,
  connected,
  emptyHint,
  onSelect,
}: PrinterListProps) {
  if (checking) {
    return (
      <div className="flex items-center gap-3 rounded-md border p-4 text-sm text-muted-foreground">
        <Spinner size="sm" />
        <span>Memeriksa printer yang terhubung…</span>
      </div>
    );
  }
  if (printers.length === 0) {
    return (
      <div className="flex flex-col gap-1 rounded-md border border-dashed p-4 text-sm">
        <p className="font-semibold">Belum ada printer yang ditampilkan</p>
        <p className="text-muted-foreground">{emptyHint}</p>
      </div>
    );
  }
  return (
    <ul aria-label="Daftar printer Bluetooth" className="divide-y rounded-md border">
      {printers.map((printer) => {
        const selected = printer.id === selectedId;
        const live = selected && connected;
        return (
          <li key={printer.id}>
            <button
              type="button"
              aria-pressed={selected}
              onClick={() => onSelect(printer)}
              className={cn(
                "flex w-full items-center justify-between gap-3 px-4 py-3 text-left transition-colors hover:bg-muted focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                selected && "bg-primary/5",
              )}
            >
              <span className="flex min-w-0 flex-col">
                <span className="truncate text-sm font-semibold">{printer.name}</span>
                <span className="text-xs text-muted-foreground">
                  {printer.connection} · {live ? "terhubung" : "tersedia"}
                </span>
              </span>
              {selected ? (
                <span className="flex shrink-0 items-center gap-1 text-xs font-semibold text-primary">
                  <Check className="size-4" aria-hidden="true" />
                  {live ? "Terhubung" : "Dipilih"}
                </span>
              ) : null}
            </button>
          </li>
        );
      })}
    </ul>
  );
}
