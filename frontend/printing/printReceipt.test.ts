import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_RECEIPT_DESIGN as DESIGN } from "./receipt/receiptDesign";
import { decodeEscPos } from "./testing/escposDecoder";

// Each test loads the print module afresh: what the page knows about printers is module state.
type PrintModule = typeof import("./printReceipt");
type TransportModule = typeof import("./transport/printTransport");
type PreferredModule = typeof import("./transport/preferredPrinter");
let print: PrintModule;
let transport: TransportModule;
let preferred: PreferredModule;

const SALE = {
  id: 9,
  total_amount: 5000,
  items: [{ product_name: "Teh", quantity: 1, price: 5000 }],
};
const A = { id: "/dev/rfcomm0", name: "RPP02N", connection: "Bluetooth" };
const B = { id: "/dev/rfcomm1", name: "MTP-II", connection: "Bluetooth" };

interface Call {
  command: string;
  args?: Record<string, unknown>;
}

/** The host's side of the bridge as the page sees it, with its printers. */
function installHost(printers: (typeof A)[]): Call[] {
  const calls: Call[] = [];
  const host = {
    invoke(command: string, args?: Record<string, unknown>) {
      calls.push({ command, args });
      if (command === "list_thermal_printers") return Promise.resolve(printers);
      if (command === "thermal_status")
        return Promise.resolve({ ok: true, connected: false, printer: null });
      if (command === "connect_thermal")
        return Promise.resolve(printers.find((p) => p.id === args?.printerId));
      if (command === "print_thermal") return Promise.resolve(null);
      return Promise.reject("unknown command");
    },
    listen: () => Promise.resolve(() => undefined),
  };
  vi.stubGlobal("__TAVELO__", host);
  return calls;
}

/** The print agent's answers by path; without an entry the agent does not answer. */
function installAgent(routes: Record<string, unknown>): { path: string; body?: unknown }[] {
  const requests: { path: string; body?: unknown }[] = [];
  vi.stubGlobal("fetch", (url: string, init: RequestInit) => {
    const path = new URL(url).pathname;
    requests.push({ path, body: init.body ? JSON.parse(String(init.body)) : undefined });
    if (!(path in routes)) return Promise.reject(new TypeError("Failed to fetch"));
    return Promise.resolve(new Response(JSON.stringify(routes[path]), { status: 200 }));
  });
  return requests;
}

function printedLines(data: unknown): string[] {
  return decodeEscPos(data as number[]).lines;
}

beforeEach(async () => {
  vi.resetModules();
  print = await import("./printReceipt");
  transport = await import("./transport/printTransport");
  preferred = await import("./transport/preferredPrinter");
});

afterEach(() => {
  delete (navigator as unknown as { serial?: unknown }).serial;
});

describe("printTransportKind", () => {
  it.each([
    ["a plain browser", () => installAgent({}), "browser"],
    ["the desktop host", () => installHost([]), "desktop"],
    [
      "an Android host without its bridge",
      () => (
        installHost([]),
        vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Mozilla/5.0 (Linux; ANDROID 14)")
      ),
      "android",
    ],
    [
      "the Android print bridge",
      () => vi.stubGlobal("TaveloAndroidPrint", { listPrinters: () => "[]" }),
      "android",
    ],
  ])("is %s", async (_, setUp, kind) => {
    setUp();
    await transport.probePrintAgent();
    expect(transport.printTransportKind()).toBe(kind);
  });

  it("switches to the agent while it answers, and back when it stops", async () => {
    installAgent({ "/v1/status": { ok: true, connected: true, printer: A } });
    await transport.probePrintAgent();
    expect(transport.printTransportKind()).toBe("agent");
    expect(transport.printerConnected()).toBe(true);
    expect(preferred.getPreferredPrinter()).toEqual(A);
    installAgent({});
    await transport.probePrintAgent();
    expect(transport.printTransportKind()).toBe("browser");
    expect(transport.hasDirectPrinting()).toBe(false);
  });

  it("refuses to list on an Android host whose bridge is missing", async () => {
    installHost([A]);
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue("TaveloDesktop Android");
    await expect(transport.listReceiptPrinters()).rejects.toThrow(
      "Layanan printer Android belum siap. Tutup dan buka ulang aplikasi Tavelo, lalu coba lagi.",
    );
  });
});

describe("printReceipt in the desktop host", () => {
  it("picks the only printer, remembers it and prints the receipt bytes to it", async () => {
    const calls = installHost([A]);
    await print.printReceipt(SALE, "Toko Maju", { ...DESIGN, paperWidth: 58 });
    expect(preferred.getPreferredPrinter()).toEqual(A);
    const printed = calls.find((call) => call.command === "print_thermal");
    expect(printed?.args?.printerId).toBe(A.id);
    expect(printedLines(printed?.args?.data).slice(0, 2)).toEqual([
      "<init><center><bold>Toko Maju",
      "</bold>STRUK TRANSAKSI",
    ]);
  });

  it.each([
    [[A, B], "Pilih printer di Pengaturan → Printer struk terlebih dahulu."],
    [
      [],
      "Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.",
    ],
  ])("fails without a choice among %j", async (printers, message) => {
    const calls = installHost(printers);
    await expect(print.printReceipt(SALE, "Toko", DESIGN)).rejects.toThrow(message);
    expect(calls.some((call) => call.command === "print_thermal")).toBe(false);
  });

  it("uses the printer's own feed and cut settings", async () => {
    const calls = installHost([A, B]);
    preferred.setPreferredPrinter(B);
    localStorage.setItem(`tavelo.receipt-settings:${B.id}`, '{"feedLines":0,"cutMode":"standard"}');
    await print.printReceipt(SALE, "Toko", DESIGN);
    const printed = calls.find((call) => call.command === "print_thermal");
    expect(printed?.args?.printerId).toBe(B.id);
    expect(printedLines(printed?.args?.data).at(-1)).toBe("<cut>");
  });

  it("connects nothing when the stored preference is gone and two printers remain", async () => {
    const calls = installHost([A, B]);
    preferred.setPreferredPrinter({ ...A, id: "/dev/rfcomm9" });
    expect(await transport.connectReceiptPrinter()).toEqual([A, B]);
    expect(calls.some((call) => call.command === "connect_thermal")).toBe(false);
  });

  it.each([
    [null, "Data transaksi tidak valid."],
    [{ id: Number.NaN }, "Data transaksi tidak valid."],
    [SALE, "Pilih toko sebelum mencetak struk."],
  ])("refuses %j before anything is sent", async (sale, message) => {
    const calls = installHost([A]);
    await expect(print.printReceipt(sale, "  ", DESIGN)).rejects.toThrow(message);
    expect(calls).toEqual([]);
  });
});

describe("printReceipt in a browser", () => {
  it("prints through the agent when the desktop host runs on this machine", async () => {
    const requests = installAgent({
      "/v1/status": { ok: true, connected: true, printer: A },
      "/v1/print": { ok: true },
    });
    await print.printReceipt(SALE, "Toko", DESIGN);
    const sent = requests.find((request) => request.path === "/v1/print");
    expect((sent?.body as { printerId: string }).printerId).toBe(A.id);
    expect(printedLines((sent?.body as { data: number[] }).data)[0]).toBe(
      "<init><center><bold>Toko",
    );
  });

  it("asks the agent once per print when it picks the only printer itself", async () => {
    const requests = installAgent({
      "/v1/status": { ok: true, connected: false, printer: null },
      "/v1/printers": { ok: true, printers: [A] },
      "/v1/print": { ok: true },
    });
    await print.printReceipt(SALE, "Toko", DESIGN);
    expect(requests.map((request) => request.path)).toEqual([
      "/v1/status",
      "/v1/printers",
      "/v1/print",
    ]);
    expect(preferred.getPreferredPrinter()).toEqual(A);
  });

  it("passes the agent's own message on", async () => {
    installAgent({
      "/v1/status": { ok: true, connected: true, printer: A },
    });
    vi.stubGlobal("fetch", (url: string) =>
      Promise.resolve(
        url.endsWith("/v1/status")
          ? new Response(JSON.stringify({ ok: true, connected: true, printer: A }))
          : new Response(JSON.stringify({ ok: false, error: "Isi struk tidak valid." }), {
              status: 409,
            }),
      ),
    );
    await expect(print.printReceipt(SALE, "Toko", DESIGN)).rejects.toThrow(
      "Isi struk tidak valid.",
    );
  });

  it("asks for a connection when Web Serial exists but no port is open", async () => {
    installAgent({});
    Object.defineProperty(navigator, "serial", {
      value: { getPorts: () => Promise.resolve([]) },
      configurable: true,
    });
    const dialog = vi.spyOn(window, "print").mockImplementation(() => undefined);
    await expect(print.printReceipt(SALE, "Toko", DESIGN)).rejects.toThrow(
      "Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Pilih cu.BlueToothPrinter.",
    );
    expect(dialog).not.toHaveBeenCalled();
  });

  it("prints the HTML receipt through the dialog without any direct road", async () => {
    installAgent({});
    HTMLImageElement.prototype.decode = () => Promise.resolve();
    let shown = "";
    vi.spyOn(window, "print").mockImplementation(() => {
      shown =
        document.querySelector("#tavelo-print-root .tavelo-receipt__store")?.textContent ?? "";
    });
    await print.printReceipt(SALE, "Toko <Maju>", DESIGN);
    expect(shown).toBe("Toko <Maju>");
  });

  it("stops silently when the store changes during the agent probe", async () => {
    const requests = installAgent({
      "/v1/status": { ok: true, connected: true, printer: A },
      "/v1/print": { ok: true },
    });
    await print.printReceipt(SALE, "Toko", DESIGN, () => false);
    expect(requests.map((request) => request.path)).toEqual(["/v1/status"]);
  });
});
