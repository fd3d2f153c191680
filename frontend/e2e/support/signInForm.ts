import type { Page } from "playwright-core";
import type { TestAccount } from "./accounts";

// Signing up and in the way a person does: through the sign-in screen's form.

async function showForm(page: Page): Promise<void> {
  const email = page.getByLabel("Email");
  const next = page.getByRole("button", { name: "Lanjutkan", exact: true });
  // Windows narrower than 1024 px show the introduction first.
  await email.or(next).first().waitFor();
  if (await next.isVisible()) await next.click();
  await email.waitFor();
}

async function fillAndSend(page: Page, account: TestAccount, submit: string): Promise<void> {
  await page.getByLabel("Email").fill(account.email);
  await page.getByLabel("Kata Sandi").fill(account.password);
  await page.getByRole("button", { name: submit, exact: true }).click();
}

/** On "/login": switches to sign-up mode and creates the account. */
export async function signUpWithForm(page: Page, account: TestAccount): Promise<void> {
  await showForm(page);
  await page.getByRole("button", { name: "Daftar", exact: true }).click();
  await page.getByText("Buat akun", { exact: true }).waitFor();
  await fillAndSend(page, account, "Daftar");
}

/** On "/login": signs in with e-mail and password. */
export async function signInWithForm(page: Page, account: TestAccount): Promise<void> {
  await showForm(page);
  await fillAndSend(page, account, "Masuk");
}

/** Waits until the page has left the sign-in screen and returns where it went. */
export async function waitUntilSignedIn(page: Page): Promise<string> {
  await page.waitForURL((url) => url.pathname !== "/login");
  const url = new URL(page.url());
  return `${url.pathname}${url.search}`;
}

/** The e-mail of the session that the page's cookies carry, or null. */
export async function sessionEmail(page: Page): Promise<string | null> {
  const response = await page.request.get("/auth/get-session");
  const body = (await response.json()) as { user?: { email?: string } } | null;
  return body?.user?.email ?? null;
}
