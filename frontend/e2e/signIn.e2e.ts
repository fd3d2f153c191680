import type { BrowserContext, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signUpDirectly,
  type ContextOptions,
} from "./support/accounts";
import {
  sessionEmail,
  signInWithForm,
  signUpWithForm,
  waitUntilSignedIn,
} from "./support/signInForm";
import { setUpWebEdition } from "./support/webEdition";

// The service's development stand-in for Google's sign-in page lets Google sign-in run here.
const web = setUpWebEdition({ env: { TAVELO_DEV_SIGN_IN: "1" } });
const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.allSettled(contexts.map((context) => context.close()));
});

async function open(path: string, options: ContextOptions = {}): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin, options);
  contexts.push(context);
  const page = await context.newPage();
  await page.goto(path);
  return page;
}

// Pages may render slowly on a busy machine; polls wait this long before they fail.
const UI_WAIT = { timeout: 20_000 };

const errorText = (page: Page) => page.getByTestId("sign-in-error").textContent();

/** Waits until the page has left `from` and returns where it went. */
async function waitUntilSignedInFrom(page: Page, from: string): Promise<string> {
  await page.waitForURL((url) => url.pathname !== from, { timeout: 30_000 });
  const url = new URL(page.url());
  return `${url.pathname}${url.search}`;
}

/** On the service's stand-in for Google's page: picks the account. */
async function chooseGoogleAccount(page: Page, email: string): Promise<void> {
  await page.waitForURL("**/auth/dev-sign-in?**");
  await page.locator("#email").fill(email);
  await page.locator("#name").fill("Pemilik Google");
  await page.locator("#continue").click();
}

describe("sign-in screen", () => {
  it("signs up by e-mail, signs out and signs in again", async () => {
    const account = newAccount("pemilik");
    const page = await open("/login");
    await page.getByText("Sistem kasir yang").waitFor();

    await signUpWithForm(page, account);
    expect(await waitUntilSignedIn(page)).toBe("/ringkasan");
    expect(await sessionEmail(page)).toBe(account.email);
    // The browser keeps no token: the session is the cookie alone.
    expect(await page.evaluate(() => localStorage.getItem("tavelo.session.token"))).toBeNull();

    await createStoreDirectly(page, "Toko Pemilik");
    await page.goto("/ringkasan");
    await page.getByRole("button", { name: "Logout" }).click();
    await page.waitForURL("**/login");
    expect(await sessionEmail(page)).toBeNull();

    await signInWithForm(page, account);
    expect(await waitUntilSignedIn(page)).toBe("/ringkasan");
    expect(await sessionEmail(page)).toBe(account.email);
    await expect
      .poll(() => page.getByTestId("store-picker").textContent(), UI_WAIT)
      .toContain("Toko Pemilik");
  });

  it("shows the service's refusal and the short-password rule in the alert", async () => {
    const account = newAccount("salah");
    const page = await open("/login");
    await signUpDirectly(page, account);
    await page.context().clearCookies();

    await signInWithForm(page, { ...account, password: "bukan-sandinya" });
    await expect.poll(() => errorText(page), UI_WAIT).toBe("Email atau kata sandi salah.");
    await expect.poll(() => page.getByRole("alert").textContent(), UI_WAIT).toContain("Kesalahan");

    await signUpWithForm(page, { email: newAccount("pendek").email, password: "1234567" });
    await expect.poll(() => errorText(page), UI_WAIT).toBe("Kata sandi minimal 8 karakter");
    // Switching the mode clears the error.
    await page.getByRole("button", { name: "Masuk", exact: true }).last().click();
    await expect.poll(() => page.getByTestId("sign-in-error").count(), UI_WAIT).toBe(0);
  });

  it("in a window narrower than 1024 px shows the introduction first, then the form", async () => {
    const page = await open("/login", { viewport: { width: 800, height: 900 } });
    await page.getByRole("button", { name: "Lanjutkan", exact: true }).waitFor();
    expect(await page.getByLabel("Email").count()).toBe(0);
    await page.getByRole("button", { name: "Lanjutkan", exact: true }).click();
    await expect
      .poll(() => page.getByText("Selamat datang kembali").isVisible(), UI_WAIT)
      .toBe(true);
    expect(await page.getByPlaceholder("Alamat email").count()).toBe(1);
    expect(await page.getByPlaceholder("Kata sandi").count()).toBe(1);
  });

  it("a signed-out visit to the AI approval page returns there after sign-in", async () => {
    const account = newAccount("ai");
    const setup = await open("/login");
    await signUpDirectly(setup, account);
    await setup.context().close();

    const page = await open("/ai-connect/authorize?ticket=abc");
    await page.waitForURL("**/login");
    await signInWithForm(page, account);
    expect(await waitUntilSignedIn(page)).toBe("/ai-connect/authorize?ticket=abc");
  });

  it("an error handed to the sign-in screen is shown and the address becomes /login", async () => {
    const page = await open("/login?error=Akses%20ditolak");
    await expect.poll(() => errorText(page), UI_WAIT).toBe("Akses ditolak");
    expect(new URL(page.url()).search).toBe("");
  });

  it("signs in with Google through the callback page", async () => {
    const email = newAccount("google").email;
    const page = await open("/login");
    await page.getByRole("button", { name: "Lanjutkan dengan Google" }).click();
    await chooseGoogleAccount(page, email);
    await page.waitForURL("**/auth/callback**");
    expect(await waitUntilSignedInFrom(page, "/auth/callback")).toBe("/ringkasan");
    expect(await sessionEmail(page)).toBe(email);
  });

  it("hands a desktop sign-in's session to the app through a tavelo link", async () => {
    const email = newAccount("desktop").email;
    const state = "1f0c6a52-9a1e-4c2b-8d3e-2a4b6c8d0e1f";
    const page = await open("/login");
    const started = await page.request.post("/auth/sign-in/social", {
      headers: { Origin: web.service.webOrigin },
      data: {
        provider: "google",
        callbackURL: `${web.service.webOrigin}/auth/callback?nativeState=${state}`,
        disableRedirect: true,
      },
    });
    const { url } = (await started.json()) as { url: string };
    await page.goto(url);
    await chooseGoogleAccount(page, email);
    const open_app = page.getByRole("link", { name: "Buka Tavelo" });
    await open_app.waitFor();
    expect(await page.getByText("Login berhasil").isVisible()).toBe(true);
    const link = new URL((await open_app.getAttribute("href")) ?? "");
    expect(`${link.protocol}//${link.host}${link.pathname}`).toBe("tavelo://oauth/callback");
    expect(link.searchParams.get("state")).toBe(state);
    const me = await page.request.get(`${web.service.apiOrigin}/users/me`, {
      headers: { Authorization: `Bearer ${link.searchParams.get("token")}` },
    });
    expect(((await me.json()) as { email: string }).email).toBe(email);
    // The hand-off is single use: the pending state is gone from the tab.
    expect(
      await page.evaluate(() => sessionStorage.getItem("tavelo.native-oauth.pending")),
    ).toBeNull();
  });
});

describe("store pickers", () => {
  it("switch the active store at the service and in the header", async () => {
    const account = newAccount("dua.toko");
    const page = await open("/login");
    await signUpDirectly(page, account);
    const first = await createStoreDirectly(page, "Toko Pertama");
    await createStoreDirectly(page, "Toko Kedua");
    const activeStore = async () =>
      (
        (await (await page.request.get("/api/organizations/active")).json()) as {
          organizationId: string;
        }
      ).organizationId;

    await page.goto("/ringkasan");
    const picker = page.getByTestId("store-picker");
    await expect.poll(() => picker.textContent(), UI_WAIT).toContain("Toko Kedua");
    await picker.getByRole("button", { expanded: false }).click();
    await picker.getByRole("button", { name: /Toko Pertama/ }).click();
    await expect.poll(() => activeStore(), UI_WAIT).toBe(first);
    await expect.poll(() => picker.getByRole("button").count(), UI_WAIT).toBe(1);
    expect(await picker.textContent()).toContain("Toko Pertama");

    await page.setViewportSize({ width: 360, height: 740 });
    const compact = page.getByTestId("store-picker");
    await expect.poll(() => compact.textContent(), UI_WAIT).toContain("Toko Pertama");
    await compact.click();
    const sheet = page.getByRole("dialog", { name: "Pilih toko" });
    await sheet.getByRole("button", { name: /Toko Kedua/ }).click();
    await expect.poll(() => sheet.count(), UI_WAIT).toBe(0);
    await expect.poll(() => activeStore(), UI_WAIT).not.toBe(first);
    expect(await compact.textContent()).toContain("Toko Kedua");
  });
});
