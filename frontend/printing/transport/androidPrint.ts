import { isThermalPrinter, type ThermalPrinter } from "./thermalPrinter";

// The Android edition's printer bridge. Its functions are synchronous and answer JSON text.

export interface AndroidPrintBridge {
  getBluetoothStatus?(): string;
  hasBluetoothPermission?(): boolean;
  requestBluetoothPermission?(): void;
  listPrinters?(): string;
  connectPrinter?(id: string): string;
  disconnectPrinter?(): void;
  isPrinterConnected?(): boolean;
  printEscPos?(id: string, base64: string): string;
  printHtml?(html: string, title: string): void;
  openBluetoothSettings?(): void;
  openAppSettings?(): void;
}

interface BluetoothStatus {
  available: boolean;
  enabled: boolean;
  permissionGranted: boolean;
  permissionRequestDenied?: boolean;
  permissionRequestPending?: boolean;
}

const PERMISSION_NEEDED =
  "Izin Bluetooth diperlukan. Izinkan Perangkat di sekitar di pengaturan aplikasi, lalu coba Hubungkan lagi.";
const POLL_MS = 150;
const PERMISSION_LIMIT_MS = 60_000;

export function androidBridge(): AndroidPrintBridge | null {
  const bridge = (window as unknown as { TaveloAndroidPrint?: AndroidPrintBridge })
    .TaveloAndroidPrint;
  return bridge ?? null;
}

function readStatus(bridge: AndroidPrintBridge): BluetoothStatus | null {
  if (!bridge.getBluetoothStatus) return null;
  let status: unknown;
  try {
    status = JSON.parse(bridge.getBluetoothStatus());
  } catch {
    status = null;
  }
  const record = (status ?? {}) as Record<string, unknown>;
  const complete = ["available", "enabled", "permissionGranted"].every(
    (key) => typeof record[key] === "boolean",
  );
  if (!complete)
    throw new Error("Status Bluetooth tidak dapat dibaca. Buka ulang aplikasi Tavelo.");
  return record as unknown as BluetoothStatus;
}

function permissionGranted(bridge: AndroidPrintBridge, status: BluetoothStatus | null): boolean {
  if (status) return status.permissionGranted;
  return bridge.hasBluetoothPermission?.() !== false;
}

function requireAvailable(status: BluetoothStatus | null): void {
  if (status && !status.available) throw new Error("Bluetooth tidak tersedia di perangkat ini.");
}

const pendingRequests = new WeakMap<AndroidPrintBridge, Promise<void>>();

async function pollForPermission(bridge: AndroidPrintBridge): Promise<void> {
  const request = bridge.requestBluetoothPermission;
  if (!request) throw new Error(PERMISSION_NEEDED);
  request.call(bridge);
  const deadline = Date.now() + PERMISSION_LIMIT_MS;
  while (Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    const status = readStatus(bridge);
    if (permissionGranted(bridge, status)) return;
    if (status?.permissionRequestDenied && !status.permissionRequestPending) break;
  }
  throw new Error(PERMISSION_NEEDED);
}

/** Asks for the Bluetooth permission once per bridge; concurrent callers share the request. */
export function ensureAndroidPermission(bridge: AndroidPrintBridge): Promise<void> {
  if (permissionGranted(bridge, readStatus(bridge))) return Promise.resolve();
  let pending = pendingRequests.get(bridge);
  if (!pending) {
    pending = pollForPermission(bridge).finally(() => pendingRequests.delete(bridge));
    pendingRequests.set(bridge, pending);
  }
  return pending;
}

export async function listAndroidPrinters(
  bridge: AndroidPrintBridge,
  requestPermission: boolean,
): Promise<ThermalPrinter[]> {
  const first = readStatus(bridge);
  requireAvailable(first);
  if (!permissionGranted(bridge, first)) {
    if (!requestPermission) return [];
    await ensureAndroidPermission(bridge);
  }
  const status = readStatus(bridge);
  requireAvailable(status);
  if (!permissionGranted(bridge, status)) throw new Error(PERMISSION_NEEDED);
  if (status && !status.enabled) {
    throw new Error(
      "Bluetooth sedang nonaktif. Nyalakan Bluetooth di pengaturan Android, lalu coba lagi.",
    );
  }
  let printers: unknown;
  try {
    printers = JSON.parse(bridge.listPrinters?.() ?? "null");
  } catch {
    printers = null;
  }
  if (!Array.isArray(printers)) {
    throw new Error("Daftar printer tidak dapat dibaca. Buka ulang aplikasi Tavelo.");
  }
  return printers.filter(isThermalPrinter);
}

/** Reads an `{ ok, error }` reply; a reply without `ok` fails with its error or the fallback. */
export function requireOk(reply: string, fallback: string): void {
  let parsed: unknown;
  try {
    parsed = JSON.parse(reply);
  } catch {
    parsed = null;
  }
  const record = (parsed ?? {}) as Record<string, unknown>;
  if (record.ok === true) return;
  throw new Error(typeof record.error === "string" && record.error ? record.error : fallback);
}

export function toBase64(bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}
