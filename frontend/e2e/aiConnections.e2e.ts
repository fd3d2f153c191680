import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import type { TestAccount } from "./support/accounts";
import { CALLBACK, registerOutsideAiApp } from "./support/outsideAiApp";
import { signInWithForm, waitUntilSignedIn } from "./support/signInForm";
import { setUpWebEdition } from "./support/webEdition";

// An outside AI application connects through the approval page, shows up with its activity in
// the "MCP" tab of one store only, and loses access when disconnected there.

const web = setUpWebEdition();
const UI_WAIT = { timeout: 30_000 };

/** An admin of two stores; "Warung Kopi MCP" was made last and is active. */
async function adminOfTwoStores(): Promise<TestAccount> {
  const admin = newAccount("mcp");
  const context = await newContext(web.browser, web.service.webOrigin);
  try {
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, admin);
    await createStoreDirectly(page, "Toko Sebelah");
    await createStoreDirectly(page, "Warung Kopi MCP");
  } finally {
    await context.close();
  }
  return admin;
}

/** The callback address the approval page sends the browser to, once it does. */
function callbackOf(page: Page): () => Promise<URL> {
  let reached: URL | null = null;
  void page.route(`${CALLBACK}**`, async (route) => {
    reached = new URL(route.request().url());
    await route.fulfill({ status: 200, contentType: "text/plain", body: "kembali ke aplikasi" });
  });
  return async () => {
    try {
      await expect.poll(() => reached, UI_WAIT).not.toBeNull();
    } catch {
      throw new Error(`No callback; the page shows: ${await page.locator("body").innerText()}`);
    }
    await page.waitForURL((url) => url.href.startsWith(CALLBACK));
    return reached as unknown as URL;
  };
}

async function switchStore(page: Page, name: string) {
  const picker = page.getByTestId("store-picker");
  await picker.getByRole("button", { expanded: false }).click();
  await picker.getByRole("button", { name: new RegExp(name) }).click();
  await expect.poll(() => picker.textContent(), UI_WAIT).toContain(name);
}

describe("outside AI applications", { timeout: 240_000 }, () => {
  it("approve after sign-in, show the connection with its activity, disconnect", async () => {
    const admin = await adminOfTwoStores();
    const app = await registerOutsideAiApp(web.service.apiOrigin, "Claude");
    const context = await newContext(web.browser, web.service.webOrigin);
    const page = await context.newPage();
    const callback = callbackOf(page);

    // Signed out: the approval page sends the visitor to sign in and takes them back.
    await page.goto(app.authorizeUrl("tavelo:read", "state-1"));
    await page.waitForURL((url) => url.pathname === "/login");
    await signInWithForm(page, admin);
    expect(await waitUntilSignedIn(page)).toMatch(/^\/ai-connect\/authorize\?ticket=/);

    await page.getByRole("heading", { name: "Izinkan Claude mengakses Tavelo?" }).waitFor();
    // The name is the application's own claim; where the grant goes is its redirect's host.
    await page
      .getByText(
        "Akses dikirim ke 127.0.0.1:9. Nama aplikasi ini disebutkan oleh aplikasi itu sendiri.",
        { exact: false },
      )
      .waitFor();
    await page.getByText(`Masuk sebagai ${admin.email}.`, { exact: false }).waitFor();
    await page
      .getByText("Membaca produk, stok, transaksi, penjualan, diskon, dan pengeluaran.")
      .waitFor();
    expect(await page.getByText("Menambah atau mengedit produk").count()).toBe(0);
    await page.getByRole("combobox", { name: "Toko" }).click();
    await page.getByRole("option", { name: "Warung Kopi MCP", exact: true }).click();
    await page.getByRole("button", { name: "Izinkan akses" }).click();

    const back = await callback();
    expect(back.searchParams.get("state")).toBe("state-1");
    const token = await app.token(back.searchParams.get("code") ?? "");
    expect(await app.callTool(token, "list_products")).toBe(200);

    await page.goto("/ai-connect");
    await page.getByRole("tab", { name: "MCP" }).click();
    const row = page.getByRole("listitem", { name: "Claude" });
    await row.getByText("Warung Kopi MCP · Terverifikasi · Baca").waitFor(UI_WAIT);
    await row.getByText(/^Aktivitas terakhir \d{2} \w{3} \d{4}, \d{2}\.\d{2}$/).waitFor();
    const activity = page.getByRole("list", { name: "Aktivitas terbaru" });
    await activity
      .getByText(/^Claude · list_products · \d{2} \w{3} \d{4}, \d{2}\.\d{2}$/)
      .waitFor();

    // The other store has no connections; none of this store's may linger on its tab.
    await switchStore(page, "Toko Sebelah");
    await page
      .getByText("Belum ada aplikasi AI yang terhubung ke toko ini.", { exact: false })
      .waitFor(UI_WAIT);
    expect(await page.getByRole("listitem", { name: "Claude" }).count()).toBe(0);
    expect(await activity.getByText("list_products", { exact: false }).count()).toBe(0);
    await switchStore(page, "Warung Kopi MCP");

    await row.getByRole("button", { name: "Putuskan Koneksi" }).click(UI_WAIT);
    await row.getByText("Warung Kopi MCP · Terputus · Baca").waitFor(UI_WAIT);
    await row.getByRole("button", { name: "Hubungkan ulang" }).waitFor();
    expect(await app.callTool(token, "list_products")).toBe(401);
  });

  it("refusing sends no store and hands the refusal back to the application", async () => {
    const admin = await adminOfTwoStores();
    const app = await registerOutsideAiApp(web.service.apiOrigin, "Cursor");
    const context = await newContext(web.browser, web.service.webOrigin);
    const page = await context.newPage();
    await page.goto("/login");
    await signInWithForm(page, admin);
    await waitUntilSignedIn(page);
    const callback = callbackOf(page);
    const decisions: unknown[] = [];
    page.on("request", (request) => {
      if (new URL(request.url()).pathname === "/api/oauth/approve") {
        decisions.push(request.postDataJSON());
      }
    });

    await page.goto(app.authorizeUrl("tavelo:read tavelo:write", "state-2"));
    await page.getByRole("heading", { name: "Izinkan Cursor mengakses Tavelo?" }).waitFor(UI_WAIT);
    await page.getByText("Menambah atau mengedit produk", { exact: false }).waitFor();
    await page.getByRole("button", { name: "Tolak" }).click();

    const back = await callback();
    expect(back.searchParams.get("error")).toBe("access_denied");
    expect(back.searchParams.get("state")).toBe("state-2");
    expect(decisions).toHaveLength(1);
    expect(decisions[0]).not.toHaveProperty("organization_id");
    expect(decisions[0]).toMatchObject({ approved: false });
  });
});
