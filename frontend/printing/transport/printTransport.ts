import { isNativeHost } from "../../core/environment/isNativeHost";
import { invoke } from "../../core/native";
import {
  androidBridge,
  ensureAndroidPermission,
  listAndroidPrinters,
  requireOk,
  toBase64,
} from "./androidPrint";
import {
  agentConnect,
  agentDisconnect,
  agentPrint,
  agentPrinters,
  agentStatus,
} from "./printAgent";
import { pickPrinter, setPreferredPrinter } from "./preferredPrinter";
import { isThermalPrinter, type ThermalPrinter } from "./thermalPrinter";
import {
  openSerialPort,
  orderPorts,
  serialPortRecord,
  webSerial,
  writeToSerialPort,
  WRONG_PORT,
  type SerialPortLike,
} from "./webSerial";

// Which road a receipt takes from this page to a printer, and the operations on that road.

export type PrintTransportKind = "android" | "desktop" | "agent" | "browser";

const CONNECT_PRINTER_FIRST =
  "Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Koneksi harus tetap terbuka.";
const ANDROID_NOT_READY =
  "Layanan printer Android belum siap. Tutup dan buka ulang aplikasi Tavelo, lalu coba lagi.";
const BROWSER_CANNOT_HOLD =
  "Untuk printer Bluetooth 58 mm, buka aplikasi Tavelo untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.";

/** What this page knows about the roads; lost on reload on purpose. */
const state = {
  agentAvailable: false,
  agentConnected: false,
  nativeConnected: false,
  openPort: null as SerialPortLike | null,
  portsById: new Map<string, SerialPortLike>(),
};

function isAndroidHost(): boolean {
  return isNativeHost() && /android/i.test(navigator.userAgent);
}

export function printTransportKind(): PrintTransportKind {
  if (androidBridge() || isAndroidHost()) return "android";
  if (isNativeHost()) return "desktop";
  if (state.agentAvailable) return "agent";
  return "browser";
}

export function hasDirectPrinting(): boolean {
  return printTransportKind() !== "browser";
}

/** Whether this browser could hold a printer itself (Web Serial or Web Bluetooth). */
export function browserCanReachPrinters(): boolean {
  return webSerial() !== null || "bluetooth" in navigator;
}

export function printerConnected(): boolean {
  const bridge = androidBridge();
  if (bridge?.isPrinterConnected) {
    try {
      return bridge.isPrinterConnected();
    } catch {
      return false;
    }
  }
  return state.openPort !== null || state.agentConnected || state.nativeConnected;
}

/** The open Web Serial port that still accepts bytes, if any. */
function openSerialWritable(): WritableStream<Uint8Array> | null {
  return state.openPort?.writable ?? null;
}

/** Asks the print agent whether it runs; a browser follows the desktop host coming and going. */
export async function probePrintAgent(): Promise<void> {
  if (isNativeHost() || androidBridge()) return;
  try {
    const status = await agentStatus();
    state.agentAvailable = true;
    state.agentConnected = status.connected;
    if (status.printer) setPreferredPrinter(status.printer);
  } catch {
    state.agentAvailable = false;
    state.agentConnected = false;
  }
}

function requireAndroidBridge(): void {
  if (isAndroidHost() && !androidBridge()) throw new Error(ANDROID_NOT_READY);
}

async function listHostPrinters(): Promise<ThermalPrinter[]> {
  const printers = await invoke<unknown>("list_thermal_printers");
  return Array.isArray(printers) ? printers.filter(isThermalPrinter) : [];
}

async function listSerialPrinters(chosen: SerialPortLike | null = null): Promise<ThermalPrinter[]> {
  const serial = webSerial();
  if (!serial) return [];
  const ports = orderPorts(await serial.getPorts(), chosen, state.openPort);
  state.portsById = new Map();
  return ports.map((port, position) => {
    const record = serialPortRecord(port, position);
    state.portsById.set(record.id, port);
    return record;
  });
}

/** Lists on the road the last probe found; for callers that have just probed. */
export async function listWithoutProbe(requestPermission: boolean): Promise<ThermalPrinter[]> {
  requireAndroidBridge();
  switch (printTransportKind()) {
    case "android": {
      const bridge = androidBridge();
      return bridge ? listAndroidPrinters(bridge, requestPermission) : [];
    }
    case "desktop": {
      const printers = await listHostPrinters();
      try {
        const status = await invoke<{ connected?: unknown }>("thermal_status");
        state.nativeConnected = status?.connected === true;
      } catch {
        // The list is what was asked for; a status failure only leaves the old state.
      }
      return printers;
    }
    case "agent":
      return agentPrinters();
    case "browser":
      return listSerialPrinters();
  }
}

export async function listReceiptPrinters(
  options: { requestPermission?: boolean } = {},
): Promise<ThermalPrinter[]> {
  await probePrintAgent();
  return listWithoutProbe(options.requestPermission ?? false);
}

async function connectBrowserPort(): Promise<ThermalPrinter[]> {
  const serial = webSerial();
  if (!serial) throw new Error(BROWSER_CANNOT_HOLD);
  if (state.openPort) return listSerialPrinters();
  const port = await serial.requestPort();
  if (orderPorts([port], null, null).length === 0) {
    await port.close().catch(() => undefined);
    await port.forget?.().catch(() => undefined);
    throw new Error(WRONG_PORT);
  }
  await openSerialPort(port);
  const printers = await listSerialPrinters(port);
  state.openPort = port;
  const record = printers.find((printer) => state.portsById.get(printer.id) === port);
  setPreferredPrinter(record ?? printers[0] ?? null);
  return printers;
}

export async function connectReceiptPrinter(
  wanted?: ThermalPrinter | null,
): Promise<ThermalPrinter[]> {
  await probePrintAgent();
  requireAndroidBridge();
  switch (printTransportKind()) {
    case "android": {
      const bridge = androidBridge();
      if (!bridge) return [];
      const printers = await listAndroidPrinters(bridge, true);
      const pick = pickPrinter(printers, wanted, false);
      if (pick && bridge.connectPrinter) {
        requireOk(bridge.connectPrinter(pick.id), "Tidak dapat menyambung ke printer.");
        state.nativeConnected = true;
      }
      if (pick) setPreferredPrinter(pick);
      return printers;
    }
    case "desktop": {
      const printers = await listHostPrinters();
      const pick = pickPrinter(printers, wanted, true);
      if (pick) {
        const connected = await invoke<unknown>("connect_thermal", { printerId: pick.id });
        setPreferredPrinter(isThermalPrinter(connected) ? connected : pick);
        state.nativeConnected = true;
      }
      return printers;
    }
    case "agent": {
      const printers = await agentPrinters();
      const pick = pickPrinter(printers, wanted, true);
      if (pick) {
        setPreferredPrinter((await agentConnect(pick.id)) ?? pick);
        state.agentConnected = true;
      }
      return printers;
    }
    case "browser":
      return connectBrowserPort();
  }
}

/** Closes every road this page holds; each step's failure is ignored on purpose. */
export async function disconnectReceiptPrinters(): Promise<void> {
  const ignore = async (step: () => unknown) => {
    try {
      await step();
    } catch {
      // Disconnecting must always finish.
    }
  };
  const granted =
    (await webSerial()
      ?.getPorts()
      .catch(() => [])) ?? [];
  const open = state.openPort;
  state.openPort = null;
  if (open) {
    await ignore(() => open.close());
    await ignore(() => open.forget?.());
  }
  state.portsById = new Map();
  const agentWasAvailable = state.agentAvailable;
  state.agentConnected = false;
  state.nativeConnected = false;
  await ignore(() => androidBridge()?.disconnectPrinter?.());
  if (isNativeHost()) await ignore(() => invoke("disconnect_thermal"));
  if (agentWasAvailable) await ignore(() => agentDisconnect());
  for (const port of granted) {
    await ignore(() => port.close());
    await ignore(() => port.forget?.());
  }
  await ignore(() => setPreferredPrinter(null));
}

export async function sendReceiptBytes(printer: ThermalPrinter, bytes: Uint8Array): Promise<void> {
  requireAndroidBridge();
  const bridge = androidBridge();
  if (bridge?.printEscPos) {
    if (bridge.listPrinters) await listAndroidPrinters(bridge, true);
    else await ensureAndroidPermission(bridge);
    requireOk(bridge.printEscPos(printer.id, toBase64(bytes)), "Printer tidak merespons.");
    state.nativeConnected = true;
  } else if (isNativeHost()) {
    await invoke("print_thermal", { printerId: printer.id, data: [...bytes] });
    state.nativeConnected = true;
  } else if (state.agentAvailable) {
    await agentPrint(printer.id, bytes);
    state.agentConnected = true;
  } else {
    const writable = openSerialWritable();
    if (!writable) throw new Error(CONNECT_PRINTER_FIRST);
    await writeToSerialPort(writable, bytes);
  }
}

export function openBluetoothSettings(): void {
  androidBridge()?.openBluetoothSettings?.();
}

export function openAppSettings(): void {
  androidBridge()?.openAppSettings?.();
}
