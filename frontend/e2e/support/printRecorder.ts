import type { Page } from "playwright-core";

interface PrintRecorder {
  __printedReceipts: string[];
}

/**
 * Runs in the page before its scripts (`context.addInitScript`): a browser with no road to a
 * thermal printer (no Web Serial, no Web Bluetooth), whose print dialog records the receipt it
 * was opened for.
 */
export function browserWithoutPrinterRoads() {
  const navigatorMembers = Navigator.prototype as unknown as Record<string, unknown>;
  delete navigatorMembers.serial;
  delete navigatorMembers.bluetooth;
  const printed: string[] = [];
  (window as unknown as PrintRecorder).__printedReceipts = printed;
  window.print = () => {
    printed.push(document.getElementById("tavelo-print-root")?.innerHTML ?? "");
  };
}

/** The receipts the print dialog was opened for, once there are `count` of them. */
export async function printedReceipts(page: Page, count: number): Promise<string[]> {
  await page.waitForFunction(
    (wanted) => (window as unknown as PrintRecorder).__printedReceipts.length >= wanted,
    count,
  );
  return page.evaluate(() => (window as unknown as PrintRecorder).__printedReceipts);
}
