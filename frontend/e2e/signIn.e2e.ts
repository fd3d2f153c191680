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

const web = setUpWebEdition();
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

const errorText = (page: Page) => page.getByTestId("sign-in-error").textContent();

describe("sign-in screen", () => {
  it("signs up by e-mail, signs out and signs in again", async () => {
    const account = newAccount("pemilik");
    const page = await open("/login");
    await expect.poll(() => page.getByText("Sistem kasir yang").isVisible()).toBe(true);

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
      .poll(() => page.getByTestId("store-picker").textContent())
      .toContain("Toko Pemilik");
  });

  it("shows the service's refusal and the short-password rule in the alert", async () => {
    const account = newAccount("salah");
    const page = await open("/login");
    await signUpDirectly(page, account);
    await page.context().clearCookies();

    await signInWithForm(page, { ...account, password: "bukan-sandinya" });
    await expect.poll(() => errorText(page)).toBe("Email atau kata sandi salah.");
    await expect.poll(() => page.getByRole("alert").textContent()).toContain("Kesalahan");

    await signUpWithForm(page, { email: newAccount("pendek").email, password: "1234567" });
    await expect.poll(() => errorText(page)).toBe("Kata sandi minimal 8 karakter");
    // Switching the mode clears the error.
    await page.getByRole("button", { name: "Masuk", exact: true }).last().click();
    await expect.poll(() => page.getByTestId("sign-in-error").count()).toBe(0);
  });

  it("in a window narrower than 1024 px shows the introduction first, then the form", async () => {
    const page = await open("/login", { viewport: { width: 800, height: 900 } });
    await page.getByRole("button", { name: "Lanjutkan", exact: true }).waitFor();
    expect(await page.getByLabel("Email").count()).toBe(0);
    await page.getByRole("button", { name: "Lanjutkan", exact: true }).click();
    await expect.poll(() => page.getByText("Selamat datang kembali").isVisible()).toBe(true);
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
    await expect.poll(() => errorText(page)).toBe("Akses ditolak");
    expect(new URL(page.url()).search).toBe("");
  });
});
