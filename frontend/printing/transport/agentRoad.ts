import {
  agentConnect,
  agentDisconnect,
  agentPrint,
  agentPrinters,
  agentStatus,
} from "./printAgent";
import { pickPrinter, setPreferredPrinter } from "./preferredPrinter";
import { ignoreFailure, type PrintRoad } from "./printRoad";

// A browser beside the desktop host prints through the host's print agent while it answers.

let answering = false;
let connected = false;

/** Asks the agent whether it runs, so that the road follows the desktop host coming and going. */
export async function probeAgent(): Promise<void> {
  try {
    const status = await agentStatus();
    answering = true;
    connected = status.connected;
    if (status.printer) setPreferredPrinter(status.printer);
  } catch {
    answering = false;
    connected = false;
  }
}

export const agentRoad: PrintRoad = {
  kind: "agent",
  available: () => answering,
  holdsConnection: () => connected,
  list: () => agentPrinters(),
  async connect(wanted) {
    const printers = await agentPrinters();
    const pick = pickPrinter(printers, wanted, true);
    if (pick) {
      setPreferredPrinter((await agentConnect(pick.id)) ?? pick);
      connected = true;
    }
    return printers;
  },
  async send(printer, bytes) {
    await agentPrint(printer.id, bytes);
    connected = true;
  },
  async disconnect() {
    connected = false;
    if (answering) await ignoreFailure(() => agentDisconnect());
  },
};
