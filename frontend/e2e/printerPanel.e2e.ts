import type { BrowserContext, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import {
  addMemberDirectly,
  createStoreDirectly,
  newAccount,
  newContext,
  signUpDirectly,
} from "./support/accounts";
import { setUpWebEdition } from "./support/webEdition";

// The printer tab in plain headless Chromium: no desktop host and, as far as the page can
// tell, no print agent, whatever runs on this machine's agent port.

const web = setUpWebEdition();
const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.allSettled(contexts.map((context) => context.close()));
});

const PRINT_AGENT = "http://127.0.0.1:47821";
const BROWSER_INTRODUCTION =
  "Untuk Mac/Windows, buka aplikasi Tavelo agar cetak Bluetooth andal. Web Serial di browser sering gagal karena Chrome mengunci port.";
const EMPTY_HINT =
  "Buka aplikasi Tavelo untuk Mac/Windows, atau pasangkan printer di sistem lalu klik Hubungkan.";
const DESKTOP_APP_NOTE =
  "Cetak Bluetooth andal lewat aplikasi Tavelo untuk Mac/Windows. Biarkan aplikasi itu tetap terbuka jika kamu memakai browser.";
const SERIAL_PRINTER = { id: "web-serial:0:0:0", name: "Printer struk 1", connection: "Serial" };

interface BrowserSetUp {
  /** Takes Web Serial away, as in browsers that never had it. */
  withoutWebSerial?: boolean;
}

interface PrinterTab {
  page: Page;
  panel: ReturnType<Page["getByRole"]>;
  /** Paths the page asked of the print agent. */
  agentRequests: string[];
}

async function newBrowserPage({ withoutWebSerial = false }: BrowserSetUp = {}) {
  const context = await newContext(web.browser, web.service.webOrigin);
  contexts.push(context);
  const agentRequests: string[] = [];
  await context.route(`${PRINT_AGENT}/**`, (route) => {
    agentRequests.push(new URL(route.request().url()).pathname);
    return route.abort("connectionrefused");
  });
  await context.addInitScript((remove: boolean) => {
    type Serial = { requestPort(...options: unknown[]): Promise<unknown> };
    if (remove) {
      delete (Navigator.prototype as { serial?: Serial }).serial;
      return;
    }
    // Counts the openings of the browser's port chooser; the chooser itself stays real.
    const serial = (navigator as { serial?: Serial }).serial;
    const counter = window as unknown as { portChooserOpenings: number };
    if (!serial) return;
    const open = serial.requestPort.bind(serial);
    counter.portChooserOpenings = 0;
    serial.requestPort = (...options) => {
      counter.portChooserOpenings += 1;
      return open(...options);
    };
  }, withoutWebSerial);
  const page = await context.newPage();
  await page.goto("/login");
  return { page, agentRequests };
}

async function showPrinterTab(page: Page, agentRequests: string[]): Promise<PrinterTab> {
  await page.goto("/pengaturan");
  const tab = page.getByRole("tab", { name: "Printer", exact: true });
  await tab.click();
  const panel = page.getByRole("region", { name: "Printer struk" });
  await panel.getByRole("button", { name: "Periksa ulang" }).waitFor();
  await expect.poll(() => panel.getByText("Memeriksa printer yang terhubung…").count()).toBe(0);
  return { page, panel, agentRequests };
}

const button = (tab: PrinterTab, name: string) =>
  tab.panel.getByRole("button", { name, exact: true });
const storedSettings = (page: Page, id: string) =>
  page.evaluate((key) => localStorage.getItem(key), `tavelo.receipt-settings:${id}`);

describe("printer panel in a browser", { timeout: 150_000 }, () => {
  it("is there for a member with the role user, explains the app and finds no printer", async () => {
    const owner = await newBrowserPage();
    await signUpDirectly(owner.page, newAccount("pemilik"));
    const storeId = await createStoreDirectly(owner.page, "Toko Printer");
    const member = await newBrowserPage();
    const memberAccount = newAccount("kasir");
    await signUpDirectly(member.page, memberAccount);
    await addMemberDirectly(owner.page, storeId, memberAccount.email, "user");

    const tab = await showPrinterTab(member.page, member.agentRequests);
    const tabs = member.page.getByRole("tablist", { name: "Pengaturan" }).getByRole("tab");
    expect(await tabs.allInnerTexts()).toEqual(["Profil", "Tema", "Printer", "Lainnya"]);
    await tab.panel.getByText(BROWSER_INTRODUCTION, { exact: true }).waitFor();
    await tab.panel.getByText("Belum ada printer yang ditampilkan", { exact: true }).waitFor();
    await tab.panel.getByText(EMPTY_HINT, { exact: true }).waitFor();
    // Chromium offers Web Serial, so the page could hold a printer itself: no note about it.
    expect(await tab.panel.getByRole("status").count()).toBe(0);
    expect(await button(tab, "Tes cetak").isDisabled()).toBe(true);
    expect(await button(tab, "Hapus pairing").isDisabled()).toBe(true);
    expect(tab.agentRequests).toContain("/v1/status");

    const probes = tab.agentRequests.length;
    await button(tab, "Periksa ulang").click();
    await expect.poll(() => tab.agentRequests.length).toBeGreaterThan(probes);
    await expect.poll(() => button(tab, "Periksa ulang").isEnabled()).toBe(true);
    await tab.panel.getByText("Belum ada printer yang ditampilkan", { exact: true }).waitFor();
    expect(await tab.panel.getByRole("alert").count()).toBe(0);

    // With no port granted yet, connecting goes to the browser's own port chooser.
    await button(tab, "Hubungkan printer").click();
    await button(tab, "Menyambungkan…").waitFor();
    await expect
      .poll(() =>
        member.page.evaluate(
          () => (window as { portChooserOpenings?: number }).portChooserOpenings,
        ),
      )
      .toBe(1);
    expect(await button(tab, "Periksa ulang").isDisabled()).toBe(true);
  });

  it("keeps an earlier printer's feed and cutter and explains what a browser cannot do", async () => {
    const { page, agentRequests } = await newBrowserPage({ withoutWebSerial: true });
    await signUpDirectly(page, newAccount("pemilik"));
    await createStoreDirectly(page, "Toko Tanpa Serial");
    await page.evaluate(
      (printer) =>
        localStorage.setItem("tavelo.preferred-thermal-printer", JSON.stringify(printer)),
      SERIAL_PRINTER,
    );

    let tab = await showPrinterTab(page, agentRequests);
    expect(await tab.panel.getByRole("status").innerText()).toBe(DESKTOP_APP_NOTE);
    await tab.panel.getByText("Belum ada printer yang ditampilkan", { exact: true }).waitFor();
    const settings = tab.panel.getByRole("group", { name: "Pengaturan struk" });
    await settings.getByRole("combobox", { name: "Jarak setelah struk" }).click();
    await page.getByRole("option", { name: "0 baris", exact: true }).click();
    await settings.getByRole("combobox", { name: "Pemotong kertas" }).click();
    await page.getByRole("option", { name: "Otomatis", exact: true }).click();
    expect(JSON.parse((await storedSettings(page, SERIAL_PRINTER.id)) ?? "null")).toEqual({
      feedLines: 0,
      cutMode: "standard",
    });

    await page.reload();
    tab = await showPrinterTab(page, agentRequests);
    const group = tab.panel.getByRole("group", { name: "Pengaturan struk" });
    expect(await group.getByRole("combobox", { name: "Jarak setelah struk" }).innerText()).toBe(
      "0 baris",
    );
    expect(await group.getByRole("combobox", { name: "Pemotong kertas" }).innerText()).toBe(
      "Otomatis",
    );

    await button(tab, "Tes cetak").click();
    expect(await tab.panel.getByRole("alert").innerText()).toBe(
      "Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Koneksi harus tetap terbuka.",
    );
    await button(tab, "Hubungkan printer").click();
    await tab.panel
      .getByRole("alert")
      .getByText(
        "Untuk printer Bluetooth 58 mm, buka aplikasi Tavelo untuk Mac/Windows. Browser tidak bisa memegang koneksi ini dengan andal.",
        { exact: true },
      )
      .waitFor();

    await button(tab, "Hapus pairing").click();
    await expect.poll(() => group.count()).toBe(0);
    expect(await button(tab, "Hapus pairing").isDisabled()).toBe(true);
    expect(await button(tab, "Tes cetak").isDisabled()).toBe(true);
    expect(
      await page.evaluate(() => localStorage.getItem("tavelo.preferred-thermal-printer")),
    ).toBeNull();
  });
});
