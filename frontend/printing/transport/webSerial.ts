import type { ThermalPrinter } from "./thermalPrinter";

// Printing straight from a browser tab over Web Serial. The page must keep the port open,
// so the connection lives only as long as the page.

interface SerialPortInfo {
  usbVendorId?: number;
  usbProductId?: number;
  bluetoothServiceClassId?: number | string;
}

export interface SerialPortLike {
  getInfo(): SerialPortInfo;
  open(options: { baudRate: number }): Promise<void>;
  close(): Promise<void>;
  forget?(): Promise<void>;
  readonly writable: WritableStream<Uint8Array> | null;
}

interface SerialLike {
  getPorts(): Promise<SerialPortLike[]>;
  requestPort(options?: object): Promise<SerialPortLike>;
}

const OPEN_TIMEOUT =
  "Printer lama merespons. Hapus pairing, refresh halaman, lalu hubungkan cu.BlueToothPrinter lagi.";
export const WRONG_PORT =
  "Pilih cu.BlueToothPrinter di dialog. Jangan pilih BlueTooth Printer, Galaxy Buds, atau debug-console.";
const BAUD_RATE = 9600;
const OPEN_LIMIT_MS = 12_000;
const CHUNK_BYTES = 128;
const SETTLE_MS = 80;

// Headphones, speakers and input devices that also show up as serial ports.
const BLUETOOTH_BASE = "-0000-1000-8000-00805f9b34fb";
const EXCLUDED_SERVICES = new Set(
  [
    "00001280",
    "00001200",
    "00001108",
    "0000110b",
    "0000110d",
    "0000110e",
    "00001112",
    "0000111e",
    "0000111f",
    "00001124",
  ].map((prefix) => prefix + BLUETOOTH_BASE),
);

export function webSerial(): SerialLike | null {
  const serial = (navigator as unknown as { serial?: SerialLike }).serial;
  return serial ?? null;
}

function isExcludedPort(port: SerialPortLike): boolean {
  const service = port.getInfo().bluetoothServiceClassId;
  return typeof service === "string" && EXCLUDED_SERVICES.has(service.toLowerCase());
}

function hex4(id: number | undefined): string {
  return id === undefined ? "----" : id.toString(16).padStart(4, "0");
}

export function serialPortRecord(port: SerialPortLike, position: number): ThermalPrinter {
  const { usbVendorId, usbProductId } = port.getInfo();
  const hasUsbIds = usbVendorId !== undefined || usbProductId !== undefined;
  return {
    id: `web-serial:${usbVendorId ?? 0}:${usbProductId ?? 0}:${position}`,
    name: hasUsbIds
      ? `Printer thermal ${hex4(usbVendorId)}:${hex4(usbProductId)}`
      : `Printer struk ${position + 1}`,
    connection: "Serial",
  };
}

/** Granted ports, then a just-chosen one, with the open port first; headsets left out. */
export function orderPorts(
  granted: SerialPortLike[],
  chosen: SerialPortLike | null,
  open: SerialPortLike | null,
): SerialPortLike[] {
  const ports = [...granted];
  if (chosen && !ports.includes(chosen)) ports.push(chosen);
  if (open && !ports.includes(open)) ports.unshift(open);
  return ports.filter((port) => !isExcludedPort(port));
}

export async function openSerialPort(port: SerialPortLike): Promise<void> {
  if (port.writable) return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(OPEN_TIMEOUT)), OPEN_LIMIT_MS);
  });
  try {
    await Promise.race([port.open({ baudRate: BAUD_RATE }), limit]);
  } catch (error) {
    // Another call may have opened it meanwhile; an open port is what was wanted.
    const alreadyOpen =
      error instanceof Error && error.name === "InvalidStateError" && port.writable;
    if (!alreadyOpen) throw error;
  } finally {
    clearTimeout(timer);
  }
}

export async function writeToSerialPort(
  writable: WritableStream<Uint8Array>,
  bytes: Uint8Array,
): Promise<void> {
  const writer = writable.getWriter();
  try {
    for (let at = 0; at < bytes.length; at += CHUNK_BYTES) {
      await writer.write(bytes.slice(at, at + CHUNK_BYTES));
    }
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  } finally {
    writer.releaseLock();
  }
}
