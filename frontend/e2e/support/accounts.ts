import type { Browser, BrowserContext, Page } from "playwright-core";

// Accounts for tests: each gets its own browser context, so cookies and storage never mix.

export interface TestAccount {
  email: string;
  password: string;
}

let counter = 0;

/** A fresh address per call, so tests in one service never collide. */
export function newAccount(prefix: string): TestAccount {
  counter += 1;
  return { email: `${prefix}.${Date.now()}.${counter}@toko.test`, password: "rahasia-123" };
}

export interface ContextOptions {
  viewport?: { width: number; height: number };
  hasTouch?: boolean;
  reducedMotion?: "reduce" | "no-preference";
  colorScheme?: "light" | "dark";
  timezoneId?: string;
}

export async function newContext(
  browser: Browser,
  baseURL: string,
  options: ContextOptions = {},
): Promise<BrowserContext> {
  return browser.newContext({
    baseURL,
    viewport: options.viewport ?? { width: 1280, height: 800 },
    hasTouch: options.hasTouch ?? false,
    reducedMotion: options.reducedMotion ?? "no-preference",
    colorScheme: options.colorScheme ?? "light",
    timezoneId: options.timezoneId,
  });
}

/** Posts as the page's own origin would (the page must have opened a path of the client). */
async function authPost(page: Page, path: string, body: object): Promise<void> {
  const response = await page.request.post(path, {
    data: body,
    headers: { Origin: new URL(page.url()).origin },
  });
  if (!response.ok()) {
    throw new Error(`${path} answered ${response.status()}: ${await response.text()}`);
  }
}

/** Creates the account through the sign-in service; the page's context holds its cookie. */
export function signUpDirectly(page: Page, account: TestAccount): Promise<void> {
  return authPost(page, "/auth/sign-up/email", {
    email: account.email,
    password: account.password,
    name: account.email.split("@")[0],
  });
}

export function signInDirectly(page: Page, account: TestAccount): Promise<void> {
  return authPost(page, "/auth/sign-in/email", {
    email: account.email,
    password: account.password,
  });
}

/** Creates a store for the signed-in account of the page's context and makes it active. */
export async function createStoreDirectly(page: Page, name: string): Promise<string> {
  const created = await page.request.post("/api/organizations", { data: { name } });
  if (!created.ok()) throw new Error(`create store: ${created.status()} ${await created.text()}`);
  const { id } = (await created.json()) as { id: string };
  const active = await page.request.patch("/api/organizations/active", {
    data: { organizationId: id },
  });
  if (!active.ok()) throw new Error(`activate store: ${active.status()}`);
  return id;
}

export async function addMemberDirectly(
  page: Page,
  storeId: string,
  email: string,
  role: "admin" | "user",
): Promise<void> {
  const added = await page.request.post(`/api/organizations/${storeId}/members`, {
    data: { email, role },
  });
  if (!added.ok()) throw new Error(`add member: ${added.status()} ${await added.text()}`);
}

/** An admin with a store named `storeName` and a "user" member of it, made through the service. */
export async function storeWithMember(
  browser: Browser,
  baseURL: string,
  storeName: string,
): Promise<{ admin: TestAccount; member: TestAccount }> {
  const admin = newAccount("admin");
  const member = newAccount("kasir");
  const context = await newContext(browser, baseURL);
  try {
    const setup = await context.newPage();
    await setup.goto("/login");
    await signUpDirectly(setup, member);
    await context.clearCookies();
    await signUpDirectly(setup, admin);
    const storeId = await createStoreDirectly(setup, storeName);
    await addMemberDirectly(setup, storeId, member.email, "user");
  } finally {
    await context.close();
  }
  return { admin, member };
}
