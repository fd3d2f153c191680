import { isNativeHost } from "../../core/environment/isNativeHost";
import { invoke } from "../../core/native";
import { pickPrinter, setPreferredPrinter } from "./preferredPrinter";
import { ignoreFailure, type PrintRoad } from "./printRoad";
import { isThermalPrinter, type ThermalPrinter } from "./thermalPrinter";

// The desktop host: its printer worker holds the connection, the bridge carries the commands.

let connected = false;

async function listHostPrinters(): Promise<ThermalPrinter[]> {
  const printers = await invoke<unknown>("list_thermal_printers");
  return Array.isArray(printers) ? printers.filter(isThermalPrinter) : [];
}

export const desktopRoad: PrintRoad = {
  kind: "desktop",
  available: isNativeHost,
  holdsConnection: () => connected,
  async list() {
    const printers = await listHostPrinters();
    try {
      const status = await invoke<{ connected?: unknown }>("thermal_status");
      connected = status?.connected === true;
    } catch {
      // The list is what was asked for; a status failure only leaves the old state.
    }
    return printers;
  },
  async connect(wanted) {
    const printers = await listHostPrinters();
    const pick = pickPrinter(printers, wanted, true);
    if (pick) {
      const answer = await invoke<unknown>("connect_thermal", { printerId: pick.id });
      setPreferredPrinter(isThermalPrinter(answer) ? answer : pick);
      connected = true;
    }
    return printers;
  },
  async send(printer, bytes) {
    await invoke("print_thermal", { printerId: printer.id, data: [...bytes] });
    connected = true;
  },
  async disconnect() {
    connected = false;
    if (isNativeHost()) await ignoreFailure(() => invoke("disconnect_thermal"));
  },
};
