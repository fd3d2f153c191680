import type { PrintTransportKind } from "../../printing/transport/printTransport";
import type { ThermalPrinter } from "../../printing/transport/thermalPrinter";
import { AGENT_NOTE, BROWSER_ONLY_NOTE, TEST_SENT } from "./printerPanelTexts";

// The panel's decisions, kept apart from React so each rule can be checked on its own.

export const CHOOSE_FROM_LIST = "Pilih printer dari daftar, lalu klik Hubungkan.";
export const NOT_FOUND =
  "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu Hubungkan.";
export const NOT_FOUND_ANDROID =
  "Printer belum ditemukan dalam daftar perangkat yang dipasangkan di Android. Periksa pengaturan Bluetooth, lalu coba lagi.";
export const CHOOSER_CLOSED = "Printer belum dipilih. Pilih cu.BlueToothPrinter di dialog.";
export const CHECK_FAILED = "Printer belum dapat diperiksa.";

export type ConnectStep =
  | { go: false; message: string }
  /** `adopt` becomes the preferred printer and the selection before connecting. */
  | { go: true; target: ThermalPrinter | null; adopt: ThermalPrinter | null };

/** What "Hubungkan printer" does with a fresh listing and the current selection. */
export function connectStep(
  kind: PrintTransportKind,
  printers: readonly ThermalPrinter[],
  selection: ThermalPrinter | null,
): ConnectStep {
  const listed = selection ? printers.find((printer) => printer.id === selection.id) : undefined;
  if (listed) return { go: true, target: listed, adopt: null };
  if (printers.length === 0) {
    // A browser lists only ports granted before; its own port chooser is where a first
    // printer gets picked, so an empty list must still lead there.
    if (kind === "browser") return { go: true, target: selection, adopt: null };
    return { go: false, message: kind === "android" ? NOT_FOUND_ANDROID : NOT_FOUND };
  }
  const only = printers.length === 1 ? printers[0] : undefined;
  if (!only) return { go: false, message: CHOOSE_FROM_LIST };
  return { go: true, target: only, adopt: only };
}

/**
 * The selection after a listing: the preferred printer's entry, else the stored record
 * itself, so a printer that is off for now stays chosen. Android lists every paired
 * printer, so there a missing entry means the pairing is gone.
 */
export function selectionAfterListing(
  kind: PrintTransportKind,
  printers: readonly ThermalPrinter[],
  preferred: ThermalPrinter | null,
): ThermalPrinter | null {
  if (!preferred) return null;
  const listed = printers.find((printer) => printer.id === preferred.id);
  if (listed) return listed;
  return kind === "android" ? null : preferred;
}

export interface ForgetState {
  disconnecting: boolean;
  hasSelection: boolean;
  printerCount: number;
  connected: boolean;
}

/** "Hapus pairing" stays usable while anything at all could still be forgotten. */
export function forgetDisabled(state: ForgetState): boolean {
  if (state.disconnecting) return true;
  return !state.hasSelection && state.printerCount === 0 && !state.connected;
}

export function connectLabel(connecting: boolean, connected: boolean): string {
  if (connecting) return "Menyambungkan…";
  return connected ? "Hubungkan ulang" : "Hubungkan printer";
}

/** The one status line: the test note after a test, else what the road means for printing. */
export function statusText(
  testSent: boolean,
  kind: PrintTransportKind,
  browserReachesPrinters: boolean,
): string | null {
  if (testSent) return TEST_SENT;
  if (kind === "agent") return AGENT_NOTE;
  if (kind === "browser" && !browserReachesPrinters) return BROWSER_ONLY_NOTE;
  return null;
}

/** The text a failure carries; platform errors such as DOMException count as well. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  const message = typeof error === "object" && error !== null ? (error as Error).message : "";
  return typeof message === "string" ? message : "";
}

/** A browser's port chooser closed without a choice rejects with "NotFoundError". */
export function connectFailureText(kind: PrintTransportKind, error: unknown): string {
  const name = typeof error === "object" && error !== null ? (error as Error).name : "";
  if (kind === "browser" && name === "NotFoundError") return CHOOSER_CLOSED;
  return errorText(error);
}
