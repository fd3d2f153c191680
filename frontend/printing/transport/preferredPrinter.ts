import { isThermalPrinter, type ThermalPrinter } from "./thermalPrinter";

// The printer this device prints to, kept across reloads. Every change is announced so the
// printer panel follows prints that pick a printer on their own.

export const PREFERRED_PRINTER_KEY = "tavelo.preferred-thermal-printer";
export const PRINTER_CHANGED_EVENT = "tavelo:printer-changed";

export function getPreferredPrinter(): ThermalPrinter | null {
  try {
    const stored = window.localStorage.getItem(PREFERRED_PRINTER_KEY);
    if (stored === null) return null;
    const parsed: unknown = JSON.parse(stored);
    return isThermalPrinter(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

export function setPreferredPrinter(printer: ThermalPrinter | null): void {
  if (printer) {
    const { id, name, connection } = printer;
    window.localStorage.setItem(PREFERRED_PRINTER_KEY, JSON.stringify({ id, name, connection }));
  } else {
    window.localStorage.removeItem(PREFERRED_PRINTER_KEY);
  }
  window.dispatchEvent(new Event(PRINTER_CHANGED_EVENT));
}

/**
 * The printer to use from a list: the wanted one, else (unless an explicit pick is required)
 * the stored preference, else the only printer there is.
 */
export function pickPrinter(
  printers: ThermalPrinter[],
  wanted: ThermalPrinter | null | undefined,
  explicitOnly: boolean,
): ThermalPrinter | null {
  const byId = (id: string | undefined) => printers.find((printer) => printer.id === id);
  const found =
    byId(wanted?.id) ?? (explicitOnly ? undefined : byId(getPreferredPrinter()?.id ?? undefined));
  if (found) return found;
  return printers.length === 1 ? (printers[0] ?? null) : null;
}
