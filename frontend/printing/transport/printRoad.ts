import type { ThermalPrinter } from "./thermalPrinter";

// One road from this page to a receipt printer. Each road keeps what it knows about its own
// connection; printTransport.ts picks the road.

export type PrintTransportKind = "android" | "desktop" | "agent" | "browser";

export interface PrintRoad {
  readonly kind: PrintTransportKind;
  /** Whether this page can take the road now. */
  available(): boolean;
  /** Whether receipt bytes can go this way now; the road's availability when left out. */
  acceptsBytes?(): boolean;
  /** Whether the road holds an open connection to a printer. */
  holdsConnection(): boolean;
  list(requestPermission: boolean): Promise<ThermalPrinter[]>;
  connect(wanted: ThermalPrinter | null | undefined): Promise<ThermalPrinter[]>;
  send(printer: ThermalPrinter, bytes: Uint8Array): Promise<void>;
  /** Lets go of whatever the road holds; never fails. */
  disconnect(): Promise<void>;
}

/** Runs a step of letting go whose failure must not stop the rest. */
export async function ignoreFailure(step: () => unknown): Promise<void> {
  try {
    await step();
  } catch {
    // Disconnecting must always finish.
  }
}
