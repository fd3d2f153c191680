import type { Page } from "playwright-core";

/** Points the chat on the page at a provider with a key, through its settings dialog. */
export async function configureChat(page: Page, baseUrl: string, key: string): Promise<void> {
  await page.getByRole("button", { name: "Konfigurasi" }).click();
  const dialog = page.getByRole("dialog", { name: "Konfigurasi Asisten AI" });
  await dialog.getByLabel("Base URL").fill(baseUrl);
  await dialog.getByLabel("API key OpenAI").fill(key);
  await dialog.getByRole("button", { name: "Selesai" }).click();
}
