import type { Dialog, Page } from "playwright-core";
import { expect } from "vitest";

/** Runs an action that raises an alert or confirmation, checks its text and accepts it. */
export async function answerDialog(page: Page, action: () => Promise<unknown>, text: string) {
  const shown = page.waitForEvent("dialog");
  const acting = action();
  const dialog: Dialog = await shown;
  expect(dialog.message()).toBe(text);
  await dialog.accept();
  await acting;
}
