import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { decodeEscPos } from "../../printing/testing/escposDecoder";
import {
  getPreferredPrinter,
  setPreferredPrinter,
} from "../../printing/transport/preferredPrinter";
import { disconnectReceiptPrinters } from "../../printing/transport/printTransport";
import type { ThermalPrinter } from "../../printing/transport/thermalPrinter";
import { StorePrinterPanel } from "./PrinterPanel";
import { A, B, GONE } from "./samplePrinters";

/**
 * The desktop host's printer commands as the page sees them through its bridge: a printer
 * worker that knows its paired printers, holds one connection and keeps what it printed.
 */
function desktopHost(paired: ThermalPrinter[]) {
  const host = {
    paired,
    open: null as ThermalPrinter | null,
    printed: [] as { printerId: string; data: number[] }[],
    commands: [] as string[],
  };
  const answer = (command: string, args: Record<string, unknown> = {}): unknown => {
    if (command === "list_thermal_printers") return host.paired;
    if (command === "thermal_status")
      return { ok: true, connected: !!host.open, printer: host.open };
    if (command === "connect_thermal") {
      host.open = host.paired.find((printer) => printer.id === args.printerId) ?? null;
      if (!host.open) throw "Printer tidak ditemukan.";
      return host.open;
    }
    if (command === "print_thermal") {
      host.printed.push(args as (typeof host.printed)[number]);
      return null;
    }
    if (command === "disconnect_thermal") return (host.open = null);
    throw `Unknown command ${command}`;
  };
  vi.stubGlobal("__TAVELO__", {
    invoke: async (command: string, args?: Record<string, unknown>) => {
      host.commands.push(command);
      return answer(command, args);
    },
    listen: async () => () => undefined,
  });
  return host;
}

/** Nothing answers on the print agent's port, as on a machine without the desktop host. */
function noPrintAgent() {
  vi.stubGlobal("fetch", () => Promise.reject(new TypeError("Failed to fetch")));
}

const button = (name: string) => screen.getByRole("button", { name });
const listed = () => screen.findByRole("list", { name: "Daftar printer Bluetooth" });
const alertText = async () => (await screen.findByRole("alert")).textContent;

async function renderPanel(storeName = "Toko Maju") {
  render(<StorePrinterPanel storeName={storeName} />);
  await waitForCheck();
}

async function waitForCheck() {
  await screen.findByRole("button", { name: "Periksa ulang" });
  await vi.waitFor(() => {
    expect(screen.queryByText("Memeriksa printer yang terhubung…")).toBeNull();
  });
}

/** Picks an option of one of the panel's choice lists the way a keyboard user does. */
async function choose(label: string, option: string) {
  fireEvent.keyDown(screen.getByRole("combobox", { name: label }), { key: "Enter" });
  fireEvent.keyDown(await screen.findByRole("option", { name: option }), { key: "Enter" });
}

// jsdom lays nothing out; the choice lists scroll their chosen option into view on opening.
beforeAll(() => {
  Element.prototype.scrollIntoView = () => undefined;
});
afterAll(() => {
  delete (Element.prototype as Partial<Element>).scrollIntoView;
});

afterEach(async () => {
  // What the page knows about printer connections outlives a rendered panel.
  await disconnectReceiptPrinters();
});

describe("printer panel in a plain browser", () => {
  it("explains the desktop app, shows the empty list and cannot test without a printer", async () => {
    noPrintAgent();
    await renderPanel();
    expect(screen.getByText(/^Untuk Mac\/Windows, buka aplikasi Tavelo/)).toBeInTheDocument();
    expect(screen.getByText("Belum ada printer yang ditampilkan")).toBeInTheDocument();
    expect(
      screen.getByText(
        "Buka aplikasi Tavelo untuk Mac/Windows, atau pasangkan printer di sistem lalu klik Hubungkan.",
      ),
    ).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent(
      "Cetak Bluetooth andal lewat aplikasi Tavelo untuk Mac/Windows. Biarkan aplikasi itu tetap terbuka jika kamu memakai browser.",
    );
    expect(button("Tes cetak")).toBeDisabled();
    expect(button("Hapus pairing")).toBeDisabled();
    expect(screen.queryByRole("button", { name: "Buka pengaturan Bluetooth" })).toBeNull();

    fireEvent.click(button("Hubungkan printer"));
    expect(await alertText()).toBe(
      "Untuk printer Bluetooth 58 mm, buka aplikasi Tavelo untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.",
    );
  });
});

describe("printer panel in the desktop host", () => {
  it("asks for a choice among two printers, then connects, tests and forgets the chosen one", async () => {
    const host = desktopHost([A, B]);
    await renderPanel();
    const list = await listed();
    expect(
      within(list)
        .getAllByRole("button")
        .map((item) => item.textContent),
    ).toEqual(["RPP02NBluetooth · tersedia", "MTP-IIBluetooth · tersedia"]);
    expect(screen.queryByRole("status")).toBeNull();

    fireEvent.click(button("Hubungkan printer"));
    expect(await alertText()).toBe("Pilih printer dari daftar, lalu klik Hubungkan.");
    expect(host.commands).not.toContain("connect_thermal");

    fireEvent.click(within(list).getByRole("button", { name: /^MTP-II/ }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(getPreferredPrinter()).toEqual(B);
    expect(within(list).getByRole("button", { pressed: true })).toHaveTextContent("Dipilih");

    fireEvent.click(button("Hubungkan printer"));
    await screen.findByRole("button", { name: "Hubungkan ulang" });
    expect(host.open).toEqual(B);
    expect(screen.getByRole("button", { name: /^MTP-II/, pressed: true }).textContent).toBe(
      "MTP-IIBluetooth · terhubungTerhubung",
    );

    fireEvent.click(button("Tes cetak"));
    expect(await screen.findByRole("status")).toHaveTextContent(
      "Data tes terkirim. Koneksi tetap terbuka — cetak struk di Transaksi sekarang.",
    );
    expect(host.printed.map((job) => job.printerId)).toEqual([B.id]);
    const page = decodeEscPos(host.printed[0]?.data ?? []).lines;
    expect(page.slice(0, 3)).toEqual(["<init><center><bold>Toko Maju", "</bold>TES CETAK", ""]);
    expect(page.at(-1)).toBe("<feed 2>");

    fireEvent.click(button("Hapus pairing"));
    await screen.findByText("Belum ada printer yang ditampilkan");
    expect(host.open).toBeNull();
    expect(getPreferredPrinter()).toBeNull();
    expect(button("Hapus pairing")).toBeDisabled();
    expect(button("Tes cetak")).toBeDisabled();
    expect(button("Hubungkan printer")).toBeEnabled();
  });

  it("stores feed and cutter for the selected printer at once and prints with them", async () => {
    const host = desktopHost([A]);
    setPreferredPrinter(A);
    await renderPanel();
    fireEvent.click(button("Tes cetak"));
    await screen.findByRole("status");

    await choose("Jarak setelah struk", "4 baris");
    expect(JSON.parse(localStorage.getItem(`tavelo.receipt-settings:${A.id}`) ?? "null")).toEqual({
      feedLines: 4,
      cutMode: "none",
    });
    expect(screen.queryByRole("status")).toBeNull();
    await choose("Pemotong kertas", "Otomatis (printer lama)");
    expect(screen.getByRole("combobox", { name: "Pemotong kertas" })).toHaveTextContent(
      "Otomatis (printer lama)",
    );

    fireEvent.click(button("Tes cetak"));
    await screen.findByRole("status");
    expect(decodeEscPos(host.printed[1]?.data ?? []).lines.at(-1)).toBe("<feed 4><cut legacy>");
  });

  it("keeps a chosen printer that is not listed and says it was not found", async () => {
    desktopHost([]);
    setPreferredPrinter(GONE);
    await renderPanel();
    expect(screen.getByText("Belum ada printer yang ditampilkan")).toBeInTheDocument();
    expect(screen.getByRole("group", { name: "Pengaturan struk" })).toBeInTheDocument();
    expect(button("Hapus pairing")).toBeEnabled();

    fireEvent.click(button("Hubungkan printer"));
    expect(await alertText()).toBe(
      "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu Hubungkan.",
    );
    expect(getPreferredPrinter()).toEqual(GONE);
  });

  it("follows a printer chosen elsewhere, with that printer's own settings", async () => {
    desktopHost([A, B]);
    localStorage.setItem(`tavelo.receipt-settings:${B.id}`, '{"feedLines":5,"cutMode":"standard"}');
    await renderPanel();
    expect(screen.queryByRole("group", { name: "Pengaturan struk" })).toBeNull();

    act(() => setPreferredPrinter(B));
    expect(screen.getByRole("combobox", { name: "Jarak setelah struk" })).toHaveTextContent(
      "5 baris",
    );
    expect(screen.getByRole("combobox", { name: "Pemotong kertas" })).toHaveTextContent("Otomatis");
    expect(screen.getByRole("button", { name: /^MTP-II/, pressed: true })).toBeInTheDocument();
  });

  it("shows the store name failure of the test page", async () => {
    desktopHost([A]);
    setPreferredPrinter(A);
    await renderPanel("");
    fireEvent.click(button("Tes cetak"));
    expect(await alertText()).toBe("Pilih toko sebelum mencetak struk.");
  });
});

describe("printer panel in a browser while the desktop host runs", () => {
  it("says the agent holds the printer and connects the only one it lists", async () => {
    const posted: { path: string; body: unknown }[] = [];
    vi.stubGlobal("fetch", async (url: string, init: RequestInit = {}) => {
      const path = new URL(url).pathname;
      if (init.body) posted.push({ path, body: JSON.parse(String(init.body)) });
      const answers: Record<string, unknown> = {
        "/v1/status": { ok: true, connected: false, printer: null },
        "/v1/printers": { ok: true, printers: [A] },
        "/v1/connect": { ok: true, printer: A },
      };
      return Response.json(answers[path] ?? { ok: false, error: "Tidak dikenal" });
    });
    await renderPanel();
    expect(screen.getByText(/^Pilih printer Bluetooth dari daftar/)).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent(
      "Agen cetak Tavelo aktif. Printer dipegang aplikasi desktop, bukan browser.",
    );

    fireEvent.click(button("Hubungkan printer"));
    await screen.findByRole("button", { name: "Hubungkan ulang" });
    expect(posted).toEqual([{ path: "/v1/connect", body: { printerId: A.id } }]);
    expect(getPreferredPrinter()).toEqual(A);
    expect(within(await listed()).getByRole("button", { pressed: true })).toHaveTextContent(
      "Terhubung",
    );
  });
});

describe("printer panel with the Android print bridge", () => {
  it("empties the list when Bluetooth is off and checks again when the app regains focus", async () => {
    const status = { available: true, enabled: false, permissionGranted: true };
    const openBluetoothSettings = vi.fn();
    vi.stubGlobal("TaveloAndroidPrint", {
      getBluetoothStatus: () => JSON.stringify(status),
      listPrinters: () => JSON.stringify([A]),
      printEscPos: () => '{"ok":true}',
      openBluetoothSettings,
    });
    render(<StorePrinterPanel storeName="Toko Maju" />);
    expect(await alertText()).toBe(
      "Bluetooth sedang nonaktif. Nyalakan Bluetooth di pengaturan Android, lalu coba lagi.",
    );
    expect(screen.getByText(/^Tekan Hubungkan printer untuk memberi izin/)).toBeInTheDocument();
    fireEvent.click(button("Buka pengaturan Bluetooth"));
    expect(openBluetoothSettings).toHaveBeenCalledOnce();
    expect(button("Buka pengaturan aplikasi")).toBeEnabled();

    status.enabled = true;
    fireEvent.focus(window);
    expect(await listed()).toHaveTextContent("RPP02NBluetooth · tersedia");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
