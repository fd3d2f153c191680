import { isNativeHost } from "../../core/environment/isNativeHost";
import {
  androidBridge,
  ensureAndroidPermission,
  listAndroidPrinters,
  requireOk,
  toBase64,
} from "./androidPrint";
import { pickPrinter, setPreferredPrinter } from "./preferredPrinter";
import { ignoreFailure, type PrintRoad } from "./printRoad";

// The Android edition: its printer bridge lists, connects and prints.

const ANDROID_NOT_READY =
  "Layanan printer Android belum siap. Tutup dan buka ulang aplikasi Tavelo, lalu coba lagi.";

let connected = false;

function isAndroidHost(): boolean {
  return isNativeHost() && /android/i.test(navigator.userAgent);
}

/** An Android host whose bridge has not appeared cannot reach its printers by any road. */
export function requireAndroidBridge(): void {
  if (isAndroidHost() && !androidBridge()) throw new Error(ANDROID_NOT_READY);
}

/** The bridge's own word on the connection, when it gives one. */
export function androidReportsConnection(): boolean | null {
  const bridge = androidBridge();
  if (!bridge?.isPrinterConnected) return null;
  try {
    return bridge.isPrinterConnected();
  } catch {
    return false;
  }
}

export function openBluetoothSettings(): void {
  androidBridge()?.openBluetoothSettings?.();
}

export function openAppSettings(): void {
  androidBridge()?.openAppSettings?.();
}

export const androidRoad: PrintRoad = {
  kind: "android",
  available: () => androidBridge() !== null || isAndroidHost(),
  acceptsBytes: () => Boolean(androidBridge()?.printEscPos),
  holdsConnection: () => connected,
  async list(requestPermission) {
    const bridge = androidBridge();
    return bridge ? listAndroidPrinters(bridge, requestPermission) : [];
  },
  async connect(wanted) {
    const bridge = androidBridge();
    if (!bridge) return [];
    const printers = await listAndroidPrinters(bridge, true);
    const pick = pickPrinter(printers, wanted, false);
    if (pick && bridge.connectPrinter) {
      requireOk(bridge.connectPrinter(pick.id), "Tidak dapat menyambung ke printer.");
      connected = true;
    }
    if (pick) setPreferredPrinter(pick);
    return printers;
  },
  async send(printer, bytes) {
    const bridge = androidBridge();
    if (!bridge?.printEscPos) throw new Error("The Android bridge does not print ESC/POS");
    if (bridge.listPrinters) await listAndroidPrinters(bridge, true);
    else await ensureAndroidPermission(bridge);
    requireOk(bridge.printEscPos(printer.id, toBase64(bytes)), "Printer tidak merespons.");
    connected = true;
  },
  async disconnect() {
    connected = false;
    const bridge = androidBridge();
    await ignoreFailure(() => bridge?.disconnectPrinter?.());
  },
};
