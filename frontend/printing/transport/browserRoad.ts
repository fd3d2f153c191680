import { setPreferredPrinter } from "./preferredPrinter";
import { ignoreFailure, type PrintRoad } from "./printRoad";
import type { ThermalPrinter } from "./thermalPrinter";
import {
  openSerialPort,
  orderPorts,
  serialPortRecord,
  webSerial,
  writeToSerialPort,
  WRONG_PORT,
  type SerialPortLike,
} from "./webSerial";

// The browser itself holds a serial port; the connection lasts as long as the page.

const CONNECT_PRINTER_FIRST =
  "Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Koneksi harus tetap terbuka.";
const BROWSER_CANNOT_HOLD =
  "Untuk printer Bluetooth 58 mm, buka aplikasi Tavelo untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.";

let openPort: SerialPortLike | null = null;
let portsById = new Map<string, SerialPortLike>();

async function listSerialPrinters(chosen: SerialPortLike | null = null): Promise<ThermalPrinter[]> {
  const serial = webSerial();
  if (!serial) return [];
  const ports = orderPorts(await serial.getPorts(), chosen, openPort);
  portsById = new Map();
  return ports.map((port, position) => {
    const record = serialPortRecord(port, position);
    portsById.set(record.id, port);
    return record;
  });
}

async function closeAndForget(port: SerialPortLike): Promise<void> {
  await ignoreFailure(() => port.close());
  await ignoreFailure(() => port.forget?.());
}

export const browserRoad: PrintRoad = {
  kind: "browser",
  available: () => true,
  holdsConnection: () => openPort !== null,
  list: () => listSerialPrinters(),
  async connect() {
    const serial = webSerial();
    if (!serial) throw new Error(BROWSER_CANNOT_HOLD);
    if (openPort) return listSerialPrinters();
    const port = await serial.requestPort();
    if (orderPorts([port], null, null).length === 0) {
      await closeAndForget(port);
      throw new Error(WRONG_PORT);
    }
    await openSerialPort(port);
    const printers = await listSerialPrinters(port);
    openPort = port;
    const record = printers.find((printer) => portsById.get(printer.id) === port);
    setPreferredPrinter(record ?? printers[0] ?? null);
    return printers;
  },
  async send(_printer, bytes) {
    const writable = openPort?.writable ?? null;
    if (!writable) throw new Error(CONNECT_PRINTER_FIRST);
    await writeToSerialPort(writable, bytes);
  },
  /** The open port and every port this site was granted, so that none stays claimed. */
  async disconnect() {
    const granted =
      (await webSerial()
        ?.getPorts()
        .catch(() => [])) ?? [];
    const open = openPort;
    openPort = null;
    portsById = new Map();
    if (open) await closeAndForget(open);
    for (const port of granted) await closeAndForget(port);
  },
};
