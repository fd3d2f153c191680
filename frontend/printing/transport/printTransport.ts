import { agentRoad, probeAgent } from "./agentRoad";
import { androidReportsConnection, androidRoad, requireAndroidBridge } from "./androidRoad";
import { browserRoad } from "./browserRoad";
import { desktopRoad } from "./desktopRoad";
import { setPreferredPrinter } from "./preferredPrinter";
import { ignoreFailure, type PrintRoad, type PrintTransportKind } from "./printRoad";
import type { ThermalPrinter } from "./thermalPrinter";
import { webSerial } from "./webSerial";

// Which road a receipt takes from this page to a printer: the first that is available, in
// this order. The browser itself is always available.

export type { PrintTransportKind } from "./printRoad";
export { openAppSettings, openBluetoothSettings } from "./androidRoad";

const ROADS: readonly PrintRoad[] = [androidRoad, desktopRoad, agentRoad, browserRoad];

function currentRoad(): PrintRoad {
  return ROADS.find((road) => road.available()) ?? browserRoad;
}

function roadForBytes(): PrintRoad {
  return ROADS.find((road) => road.acceptsBytes?.() ?? road.available()) ?? browserRoad;
}

export function printTransportKind(): PrintTransportKind {
  return currentRoad().kind;
}

export function hasDirectPrinting(): boolean {
  return printTransportKind() !== "browser";
}

/** Whether this browser could hold a printer itself (Web Serial or Web Bluetooth). */
export function browserCanReachPrinters(): boolean {
  return webSerial() !== null || "bluetooth" in navigator;
}

export function printerConnected(): boolean {
  return androidReportsConnection() ?? ROADS.some((road) => road.holdsConnection());
}

/** Asks the print agent whether it runs, unless a road above it serves this page. */
export async function probePrintAgent(): Promise<void> {
  if (androidRoad.available() || desktopRoad.available()) return;
  await probeAgent();
}

/** Lists on the road the last probe found; for callers that have just probed. */
export async function listWithoutProbe(requestPermission: boolean): Promise<ThermalPrinter[]> {
  requireAndroidBridge();
  return currentRoad().list(requestPermission);
}

export async function listReceiptPrinters(
  options: { requestPermission?: boolean } = {},
): Promise<ThermalPrinter[]> {
  await probePrintAgent();
  return listWithoutProbe(options.requestPermission ?? false);
}

export async function connectReceiptPrinter(
  wanted?: ThermalPrinter | null,
): Promise<ThermalPrinter[]> {
  await probePrintAgent();
  requireAndroidBridge();
  return currentRoad().connect(wanted);
}

/** Lets go of every road this page holds, then forgets the chosen printer. */
export async function disconnectReceiptPrinters(): Promise<void> {
  for (const road of ROADS) await road.disconnect();
  await ignoreFailure(() => setPreferredPrinter(null));
}

export async function sendReceiptBytes(printer: ThermalPrinter, bytes: Uint8Array): Promise<void> {
  requireAndroidBridge();
  await roadForBytes().send(printer, bytes);
}
