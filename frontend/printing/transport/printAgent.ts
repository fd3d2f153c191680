import { isThermalPrinter, type ThermalPrinter } from "./thermalPrinter";

// The print agent that the desktop host runs on this machine, for copies of the client in a
// browser. Every request has its own time limit, covering the answer and its body.

export const PRINT_AGENT_ORIGIN = "http://127.0.0.1:47821";
const AGENT_SILENT = "Agen cetak Tavelo tidak merespons.";

const AGENT_LIMITS_MS = {
  status: 250,
  printers: 2000,
  connect: 20000,
  print: 20000,
  disconnect: 3000,
} as const;

type AgentAnswer = Record<string, unknown>;

async function agentRequest(
  path: string,
  limitMs: number,
  method: "GET" | "POST" = "GET",
  body?: object,
): Promise<AgentAnswer> {
  const headers: Record<string, string> = { Accept: "application/json" };
  if (body) headers["Content-Type"] = "application/json";
  const signal = AbortSignal.timeout(limitMs);
  const response = await fetch(PRINT_AGENT_ORIGIN + path, {
    method,
    headers,
    body: body ? JSON.stringify(body) : undefined,
    signal,
  });
  const answer: unknown = await response.json().catch(() => null);
  const record = typeof answer === "object" && answer !== null ? (answer as AgentAnswer) : {};
  if (!response.ok || record.ok === false) {
    throw new Error(typeof record.error === "string" && record.error ? record.error : AGENT_SILENT);
  }
  return record;
}

export interface AgentStatus {
  connected: boolean;
  printer: ThermalPrinter | null;
}

export async function agentStatus(): Promise<AgentStatus> {
  const answer = await agentRequest("/v1/status", AGENT_LIMITS_MS.status);
  return {
    connected: answer.connected === true,
    printer: isThermalPrinter(answer.printer) ? answer.printer : null,
  };
}

export async function agentPrinters(): Promise<ThermalPrinter[]> {
  const answer = await agentRequest("/v1/printers", AGENT_LIMITS_MS.printers);
  return Array.isArray(answer.printers) ? answer.printers.filter(isThermalPrinter) : [];
}

export async function agentConnect(printerId: string): Promise<ThermalPrinter | null> {
  const answer = await agentRequest("/v1/connect", AGENT_LIMITS_MS.connect, "POST", { printerId });
  return isThermalPrinter(answer.printer) ? answer.printer : null;
}

export async function agentPrint(printerId: string, bytes: Uint8Array): Promise<void> {
  await agentRequest("/v1/print", AGENT_LIMITS_MS.print, "POST", { printerId, data: [...bytes] });
}

export async function agentDisconnect(): Promise<void> {
  await agentRequest("/v1/disconnect", AGENT_LIMITS_MS.disconnect, "POST");
}
