import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { PRINT_AGENT_ORIGIN } from "../printing/transport/printAgent";
import { DEFAULT_RECEIPT_DESIGN } from "../printing/receipt/receiptDesign";
import {
  addMemberDirectly,
  createStoreDirectly,
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
} from "./support/accounts";
import { browserWithoutPrinterRoads, printedReceipts } from "./support/printRecorder";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();
const WIDE = { width: 1280, height: 800 };

interface Owner {
  page: Page;
  storeId: string;
}

/** A signed-up owner of a new store, in a browser that prints through its print dialog. */
async function storeOwner(storeName: string): Promise<Owner> {
  const context = await newContext(web.browser, web.service.webOrigin, { viewport: WIDE });
  // A print agent of this machine must not take part.
  await context.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort());
  await context.addInitScript(browserWithoutPrinterRoads);
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("struk"));
  const storeId = await createStoreDirectly(page, storeName);
  return { page, storeId };
}

async function storedMetadata({ page, storeId }: Owner): Promise<Record<string, unknown>> {
  const response = await page.request.get(`/api/organizations/${storeId}`);
  expect(response.ok()).toBe(true);
  const { metadata } = (await response.json()) as { metadata: unknown };
  return (typeof metadata === "string" ? JSON.parse(metadata) : (metadata ?? {})) as Record<
    string,
    unknown
  >;
}

/** Writes the store's metadata as another device of the store would. */
async function writeMetadata({ page, storeId }: Owner, metadata: object): Promise<void> {
  const response = await page.request.patch(`/api/organizations/${storeId}`, {
    data: { metadata: JSON.stringify(metadata) },
  });
  expect(response.ok()).toBe(true);
}

/** A small black-on-white PNG, drawn by the browser. */
async function logoPng(page: Page): Promise<Buffer> {
  const dataUrl = await page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.width = 60;
    canvas.height = 30;
    const context = canvas.getContext("2d");
    if (!context) throw new Error("no 2-D context");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, 60, 30);
    context.fillStyle = "#000";
    context.fillRect(10, 5, 40, 20);
    return canvas.toDataURL("image/png");
  });
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(",") + 1), "base64");
}

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const previewFrame = (page: Page) => page.frameLocator('iframe[title="Pratinjau desain struk"]');
const SAVED_TEXT = "Desain struk tersimpan untuk toko ini.";

async function openDesignTab(page: Page): Promise<void> {
  await page.goto("/pengaturan");
  await page.getByRole("tab", { name: "Profil", selected: true }).waitFor();
  await page.getByRole("tab", { name: "Desain Struk" }).click();
  await page.getByRole("region", { name: "Editor desain struk" }).waitFor();
}

async function choosePaper(page: Page, label: "58 mm" | "80 mm"): Promise<void> {
  await page.getByRole("combobox", { name: "Lebar kertas" }).click();
  await page.getByRole("option", { name: label }).click();
}

describe("receipt design", { timeout: 150_000 }, () => {
  it("saves the edited design next to a description written meanwhile, and the next receipt uses it", async () => {
    const owner = await storeOwner("Toko Struk");
    const { page } = owner;
    await openDesignTab(page);
    await page
      .getByText("Sesuaikan struk untuk Toko Struk. Berlaku untuk cetak dari Kasir dan Transaksi.")
      .waitFor();
    expect(await button(page, "Simpan desain").isDisabled()).toBe(true);

    await page.getByLabel("Alamat toko").fill("Jl. Melati No. 5\nBandung");
    await page.getByLabel("Kontak toko").fill("WA 0812-3456-7890");
    await page.getByLabel("Pesan penutup").fill("Sampai jumpa lagi!");
    await choosePaper(page, "80 mm");
    await page.getByLabel("Unggah logo struk").setInputFiles({
      name: "logo.png",
      mimeType: "image/png",
      buffer: await logoPng(page),
    });
    await page.getByRole("img", { name: "Logo struk toko" }).waitFor();
    await button(page, "Ganti logo").waitFor();
    expect(await page.getByLabel("Tampilkan logo pada struk").isChecked()).toBe(true);

    // The preview shows the working copy at once, in a frame that may run nothing.
    await page.getByText("Data contoh · kertas 80 mm").waitFor();
    expect(await page.getByTitle("Pratinjau desain struk").getAttribute("sandbox")).toBe("");
    const preview = previewFrame(page);
    expect(await preview.locator(".tavelo-receipt__details").allInnerTexts()).toEqual([
      "Jl. Melati No. 5\nBandung",
      "WA 0812-3456-7890",
    ]);
    await preview.getByRole("img", { name: "Logo toko" }).waitFor();
    await preview.getByText("Sampai jumpa lagi!").waitFor();
    expect(await preview.locator("article.tavelo-receipt").getAttribute("style")).toContain(
      "width: 72mm",
    );

    await writeMetadata(owner, { ...(await storedMetadata(owner)), description: "Sejak 2019" });
    await button(page, "Simpan desain").click();
    await page.getByRole("status").filter({ hasText: SAVED_TEXT }).waitFor();
    expect(await button(page, "Simpan desain").isDisabled()).toBe(true);
    const stored = await storedMetadata(owner);
    expect(stored).toEqual({
      description: "Sejak 2019",
      receiptDesign: {
        paperWidth: 80,
        showLogo: true,
        logoDataUrl: expect.stringMatching(/^data:image\/png;base64,/),
        address: "Jl. Melati No. 5\nBandung",
        contact: "WA 0812-3456-7890",
        footer: "Sampai jumpa lagi!",
      },
    });

    // The cashier, reached without reloading, prints with the store list the editor refreshed.
    const product = await page.request.post("/api/products", {
      data: { name: "Kopi Tubruk", price: 8000, cogs: 4000, stock: 5 },
      headers: { "X-Tavelo-Organization": owner.storeId },
    });
    expect(product.ok()).toBe(true);
    await page
      .getByRole("navigation", { name: "Navigasi" })
      .getByRole("link", { name: "Kasir" })
      .click();
    await page.getByRole("button", { name: /^Kopi Tubruk/ }).click();
    await button(page, "Proses Pembayaran").click();
    const dialog = page.getByRole("dialog", { name: "Pembayaran Berhasil" });
    await dialog.getByRole("button", { name: "Cetak Struk" }).click();
    const [receipt = ""] = await printedReceipts(page, 1);
    expect(receipt).toContain('style="width: 72mm"');
    expect(receipt).toContain(">Jl. Melati No. 5\nBandung</p>");
    expect(receipt).toContain(">WA 0812-3456-7890</p>");
    expect(receipt).toContain("Sampai jumpa lagi!");
    const { logoDataUrl } = stored.receiptDesign as { logoDataUrl: string };
    expect(receipt).toContain(`class="tavelo-receipt__logo" src="${logoDataUrl}"`);
    expect(receipt).toContain("Kopi Tubruk");
    await page.context().close();
  });

  it("prints the unsaved working copy as a sample, and 'Desain awal' saves the default design", async () => {
    const owner = await storeOwner("Toko Contoh");
    const { page } = owner;
    const before = {
      description: "Toko lama",
      receiptDesign: {
        ...DEFAULT_RECEIPT_DESIGN,
        paperWidth: 80,
        address: "Jl. Lama 1",
        footer: "Salam",
      },
    };
    await writeMetadata(owner, before);
    await openDesignTab(page);
    expect(await page.getByLabel("Alamat toko").inputValue()).toBe("Jl. Lama 1");

    // The 80 mm frame keeps its size while it fits and shrinks with a narrower window.
    const frame = page.getByTitle("Pratinjau desain struk");
    const measure = () =>
      frame.evaluate((element) => {
        const box = element.parentElement;
        const shown = element.getBoundingClientRect();
        return {
          width: shown.width,
          height: shown.height,
          available: box?.clientWidth ?? 0,
          boxHeight: box?.getBoundingClientRect().height ?? 0,
        };
      });
    const wide = await measure();
    expect(wide.width).toBeCloseTo((80 * 96) / 25.4, 1);
    expect(wide.height).toBeCloseTo(540, 1);
    expect(wide.boxHeight).toBeCloseTo(540, 1);
    // Swapping between the wide and narrow layouts mounts the screen again on its first tab.
    await page.setViewportSize({ width: 300, height: 800 });
    await page.getByRole("tab", { name: "Desain Struk" }).click();
    await expect.poll(async () => (await measure()).width).toBeLessThan(wide.width - 1);
    const narrow = await measure();
    const ratio = narrow.available / wide.width;
    expect(narrow.width).toBeCloseTo(narrow.available, 1);
    expect(narrow.height).toBeCloseTo(540 * ratio, 1);
    expect(narrow.boxHeight).toBeCloseTo(540 * ratio, 1);
    await page.setViewportSize(WIDE);
    await page.getByRole("tab", { name: "Desain Struk" }).click();

    await page.getByLabel("Pesan penutup").fill("Promo minggu ini");
    await button(page, "Cetak contoh").click();
    const [sample = ""] = await printedReceipts(page, 1);
    expect(sample).toContain("Promo minggu ini");
    expect(sample).toContain("Jl. Lama 1");
    expect(sample).toContain('style="width: 72mm"');
    expect(sample).toContain("#123");
    expect(sample).toContain("Produk contoh A");
    expect(await storedMetadata(owner)).toEqual(before);

    await button(page, "Desain awal").click();
    expect(await page.getByLabel("Alamat toko").inputValue()).toBe("");
    expect(await page.getByLabel("Pesan penutup").inputValue()).toBe(DEFAULT_RECEIPT_DESIGN.footer);
    await page.getByText("Data contoh · kertas 58 mm").waitFor();

    // A save that never reaches the service says so and keeps the working copy.
    await page.route("**/api/organizations/*", (route) =>
      route.request().method() === "PATCH" ? route.abort() : route.continue(),
    );
    await button(page, "Simpan desain").click();
    await page
      .getByRole("alert")
      .filter({
        hasText: "Desain belum dapat disimpan atau dimuat ulang. Periksa koneksi lalu coba lagi.",
      })
      .waitFor();
    await page.unroute("**/api/organizations/*");
    expect(await storedMetadata(owner)).toEqual(before);

    await button(page, "Simpan desain").click();
    await page.getByRole("status").filter({ hasText: SAVED_TEXT }).waitFor();
    expect(await page.getByRole("alert").count()).toBe(0);
    expect(await storedMetadata(owner)).toEqual({
      description: "Toko lama",
      receiptDesign: DEFAULT_RECEIPT_DESIGN,
    });
    await page.context().close();
  });

  it("is not offered to a member with the role user", async () => {
    const member = newAccount("kasir");
    const context = await newContext(web.browser, web.service.webOrigin, { viewport: WIDE });
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, member);
    await context.clearCookies();
    await signUpDirectly(page, newAccount("pemilik"));
    const storeId = await createStoreDirectly(page, "Toko Bersama");
    await addMemberDirectly(page, storeId, member.email, "user");
    await context.clearCookies();
    await signInDirectly(page, member);

    await page.goto("/pengaturan");
    await page.getByRole("tab", { name: "Profil", selected: true }).waitFor();
    expect(await page.getByRole("tab", { name: "Desain Struk" }).count()).toBe(0);
    expect(await page.getByRole("tab", { name: "Toko" }).count()).toBe(0);
    expect(await page.getByRole("region", { name: "Editor desain struk" }).count()).toBe(0);
    await context.close();
  });
});
