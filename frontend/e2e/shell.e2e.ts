import { readdirSync } from "node:fs";
import { resolve } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import {
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
  storeWithMember,
  type ContextOptions,
  type TestAccount,
} from "./support/accounts";
import { DIST_DIR } from "./support/paths";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();
const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.allSettled(contexts.map((context) => context.close()));
});

const NARROW = { width: 360, height: 740 };

async function openAs(
  account: TestAccount | null,
  path: string,
  options: ContextOptions = {},
): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin, options);
  contexts.push(context);
  const page = await context.newPage();
  await page.goto("/login");
  if (account) await signInDirectly(page, account);
  await page.goto(path);
  return page;
}

// A screen remounts when its wrapper is replaced; a mark on the old wrapper tells.
const markScreen = () =>
  document.querySelector("[data-testid=screen]")?.setAttribute("data-old", "1");
const screenIsMarked = () => document.querySelector("[data-testid=screen][data-old]") !== null;

const bottomNavLabels = (page: Page) =>
  page
    .getByRole("navigation", { name: "Menu utama" })
    .locator(":scope > div > a, :scope > div > button")
    .allInnerTexts();

// Each test signs accounts up (password hashing) and drives a browser; a loaded machine needs room.
describe("application shell", { timeout: 150_000 }, () => {
  it("names every lazy screen's chunk after the screen", () => {
    const assets = readdirSync(resolve(DIST_DIR, "assets"));
    for (const screen of [
      "KasirPage",
      "ProdukPage",
      "TransaksiPage",
      "DiskonPage",
      "PengeluaranPage",
      "RingkasanPage",
      "PengaturanPage",
      "AiConnectPage",
      "PetunjukPage",
      "PageHeading",
    ]) {
      expect(assets.some((name) => name.startsWith(`${screen}-`) && name.endsWith(".js"))).toBe(
        true,
      );
    }
  });

  it("sends a signed-out visitor of the approval page to sign-in and remembers the way back", async () => {
    const page = await openAs(null, "/ai-connect/authorize?ticket=abc123");
    await page.waitForURL("**/login");
    const remembered = await page.evaluate(() =>
      sessionStorage.getItem("tavelo.aiConnect.returnTo"),
    );
    expect(remembered).toBe("/ai-connect/authorize?ticket=abc123");
  });

  it("sets up the first store in three steps and lands on the products screen", async () => {
    const owner = newAccount("pemilik");
    const teammate = newAccount("rekan");
    const page = await openAs(null, "/login");
    await signUpDirectly(page, teammate);
    await page.context().clearCookies();
    await page.reload();

    // Sign up through the form; a new account has no store, so the setup opens.
    await page.getByRole("button", { name: "Daftar" }).click();
    await page.getByLabel("Email").fill(owner.email);
    await page.getByLabel("Kata Sandi").fill(owner.password);
    await page.getByRole("button", { name: "Daftar", exact: true }).click();

    await page.getByRole("heading", { name: "Selamat datang di Tavelo" }).waitFor();
    await expect.poll(() => page.title()).toBe("Siapkan toko - tavelo");
    await page.screenshot({ path: "/tmp/h6-shots/setup-welcome-wide-light.png" });
    await page.getByRole("button", { name: "Siapkan toko saya" }).click();

    await page.getByLabel("Nama toko").press("Enter");
    await page.getByText("Isi nama toko untuk melanjutkan.").waitFor();
    await page.getByLabel("Nama toko").fill("Warung Mawar");
    await page.getByLabel("Deskripsi").fill("Sembako dan jajanan");
    // Two clicks in one task, before the first one's busy state reaches the screen.
    await page.evaluate(() => {
      const submit = [...document.querySelectorAll("button")].find(
        (button) => button.textContent === "Buat toko",
      );
      submit?.click();
      submit?.click();
    });

    await page.getByText("Warung Mawar berhasil dibuat").waitFor();
    await page.getByLabel("Email anggota").fill("rekan@tanpa-titik");
    await page.getByRole("button", { name: "Tambahkan & lanjutkan" }).click();
    await page
      .getByText("Masukkan alamat email anggota yang valid, atau lanjutkan tanpa anggota.")
      .waitFor();
    await page.getByLabel("Email anggota").fill(teammate.email);
    await page.screenshot({ path: "/tmp/h6-shots/setup-team-wide-light.png" });
    await page.getByRole("button", { name: "Tambahkan & lanjutkan" }).click();

    await page.waitForURL("**/produk");
    await expect.poll(() => page.title()).toBe("Produk - tavelo");
    const sidebar = page.getByTestId("sidebar");
    await sidebar.getByRole("link", { name: "Ringkasan" }).waitFor();
    await page.screenshot({ path: "/tmp/h6-shots/wide-light.png" });

    const stores = await (await page.request.get("/api/organizations?offset=0&limit=100")).json();
    expect(stores).toHaveLength(1);
    const members = await (
      await page.request.get(`/api/organizations/${stores[0].id}/members`)
    ).json();
    expect(
      members.map((m: { role: string; user: { email: string } }) => [m.user.email, m.role]).sort(),
    ).toEqual(
      [
        [owner.email, "admin"],
        [teammate.email, "user"],
      ].sort(),
    );

    // Dark theme from the profile card, kept under "theme".
    await sidebar.getByRole("button", { name: "Dark" }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.className)).toBe("dark");
    expect(await page.evaluate(() => localStorage.getItem("theme"))).toBe("dark");
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
    await page.screenshot({ path: "/tmp/h6-shots/wide-dark.png" });

    await sidebar.getByRole("button", { name: "Ciutkan sidebar" }).click();
    await sidebar.getByRole("button", { name: "Perluas sidebar" }).waitFor();
    // The sidebar animates its width, so wait for it to settle.
    await expect.poll(async () => Math.round((await sidebar.boundingBox())?.width ?? 0)).toBe(64);
    await page.screenshot({ path: "/tmp/h6-shots/wide-dark-collapsed.png" });
  });

  it("keeps a user member out of admin screens and shows them six items", async () => {
    const { member } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Uji");
    const page = await openAs(member, "/transaksi", { viewport: NARROW });
    await page.waitForURL("**/kasir");
    expect(await bottomNavLabels(page)).toEqual([
      "Kasir",
      "Diskon",
      "Produk",
      "Pengeluaran",
      "Lainnya",
    ]);
    await page.getByRole("button", { name: "Lainnya" }).click();
    const sheet = page.getByRole("dialog", { name: "Menu lainnya" });
    expect(await sheet.getByRole("link").allInnerTexts()).toEqual(["Pengaturan", "Petunjuk"]);
    await page
      .getByRole("button", { name: "Tutup menu lainnya" })
      .click({ position: { x: 10, y: 10 } });
    await sheet.waitFor({ state: "detached" });

    await page.goto("/");
    await page.waitForURL("**/kasir");
    await page.goto("/halaman-yang-tidak-ada");
    await page.getByText("404").waitFor();
    await page.getByText("Halaman tidak ditemukan.").waitFor();
    expect(await page.title()).toBe("tavelo");
    await page.getByRole("button", { name: "Kembali" }).click();
    await page.waitForURL("**/kasir");
  });

  it("gives an admin four slots and five more items in the narrow layout", async () => {
    const { admin } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Uji");
    const page = await openAs(admin, "/", { viewport: NARROW });
    await page.waitForURL("**/ringkasan");
    expect(await bottomNavLabels(page)).toEqual([
      "Ringkasan",
      "Kasir",
      "Transaksi",
      "Diskon",
      "Lainnya",
    ]);
    await page.screenshot({ path: "/tmp/h6-shots/narrow-light.png" });

    await page.getByRole("button", { name: "Lainnya" }).click();
    const sheet = page.getByRole("dialog", { name: "Menu lainnya" });
    expect(await sheet.getByRole("link").allInnerTexts()).toEqual([
      "Produk",
      "Pengeluaran",
      "Pengaturan",
      "Asisten AI",
      "Petunjuk",
    ]);
    await page.screenshot({ path: "/tmp/h6-shots/narrow-more-light.png" });
    await page.keyboard.press("Escape");
    await sheet.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Lainnya" }).click();
    await sheet.getByRole("link", { name: "Petunjuk" }).click();
    await page.waitForURL("**/petunjuk");
    await sheet.waitFor({ state: "detached" });
    const lainnya = page.getByRole("button", { name: "Lainnya" });
    await expect.poll(() => lainnya.getAttribute("aria-current")).toBe("page");
    await expect.poll(() => page.locator("header h1").innerText()).toBe("Petunjuk");

    await page.getByRole("button", { name: "Profil" }).click();
    const profile = page.getByRole("dialog", { name: "Profil" });
    await profile.getByText(admin.email).waitFor();
    await profile.getByRole("button", { name: "Dark Mode" }).click();
    await profile.getByRole("button", { name: "Light Mode" }).waitFor();
    await page.screenshot({ path: "/tmp/h6-shots/narrow-profile-dark.png" });
    const box = await profile.boundingBox();
    expect(box).toEqual({ x: 0, y: 0, width: NARROW.width, height: NARROW.height });
    await page.keyboard.press("Escape");
    await page.screenshot({ path: "/tmp/h6-shots/narrow-dark.png" });
  });

  it("filters the guide's topics while the chosen article stays", async () => {
    const { member } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Uji");
    const page = await openAs(member, "/petunjuk");
    const topics = page.getByRole("list", { name: "Topik petunjuk" });
    await topics.waitFor();
    expect(await topics.getByRole("button").count()).toBe(8);
    const search = page.getByLabel("Cari petunjuk");
    await search.fill("qris");
    expect(await topics.getByRole("button").allInnerTexts()).toEqual(["Menjual di Kasir"]);
    await search.fill("zzz");
    await page.getByText("Topik tidak ditemukan.").waitFor();
    await page.getByRole("heading", { name: "Mulai & pilih toko" }).waitFor();
    await search.fill("");
    await topics.getByRole("button", { name: "Menjual di Kasir" }).click();
    await page.getByText("Catatan: Pilihan QRIS dan transfer hanya mencatat").waitFor();
    await page.getByRole("button", { name: "Stok tidak sesuai" }).click();
    await page.getByText("riwayat stok, lalu mencatat penyesuaian").waitFor();
    await page.screenshot({ path: "/tmp/h6-shots/guide-wide-light.png", fullPage: true });
  });

  it("remounts the screen after a synchronisation except on the settings screen", async () => {
    const { member } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Uji");
    const page = await openAs(member, "/kasir");
    await page.getByTestId("screen").waitFor();
    await page.evaluate(markScreen);
    await page.evaluate(() => window.dispatchEvent(new Event("tavelo-offline-synced")));
    await expect.poll(() => page.evaluate(screenIsMarked)).toBe(false);

    await page.getByTestId("sidebar").getByRole("link", { name: "Pengaturan" }).click();
    await page.waitForURL("**/pengaturan");
    await page.getByTestId("screen").waitFor();
    await page.evaluate(markScreen);
    await page.evaluate(() => window.dispatchEvent(new Event("tavelo-offline-synced")));
    await page.waitForTimeout(300);
    expect(await page.evaluate(screenIsMarked)).toBe(true);
  });

  it("reloads the screen after a pull of 72 px or more, not after 71", async () => {
    const { member } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Uji");
    const page = await openAs(member, "/petunjuk", { viewport: NARROW, hasTouch: true });
    // The guide itself, not the screen's loading fallback: a touch that starts on the fallback
    // lands on a node the guide then replaces, and its moves never reach the content area.
    await page.getByRole("list", { name: "Topik petunjuk" }).waitFor();
    const cdp = await page.context().newCDPSession(page);
    const touch = (type: "touchStart" | "touchMove" | "touchEnd", y: number) =>
      cdp.send("Input.dispatchTouchEvent", {
        type,
        touchPoints: type === "touchEnd" ? [] : [{ x: 180, y }],
      });
    const mark = () => page.evaluate(markScreen);
    const stillOld = () => page.evaluate(screenIsMarked);
    const indicator = page.getByTestId("pull-indicator");

    await mark();
    await touch("touchStart", 200);
    await touch("touchMove", 240);
    await touch("touchMove", 271);
    await expect.poll(() => indicator.innerText()).toBe("Tarik untuk memuat ulang");
    await touch("touchEnd", 271);
    await expect.poll(() => indicator.innerText()).toBe("");
    expect(await stillOld()).toBe(true);

    await touch("touchStart", 200);
    await touch("touchMove", 260);
    await touch("touchMove", 330);
    await expect.poll(() => indicator.innerText()).toBe("Lepas untuk memuat ulang");
    await touch("touchEnd", 330);
    await expect.poll(stillOld).toBe(false);
  });
});
