import type { ReceiptSale } from "../receipt/receiptSale";
import { normalizeReceiptDesign } from "../receipt/receiptDesign";
import { receiptElementHtml } from "./receiptHtml";
import { pageRule, RECEIPT_STYLE_SHEET } from "./receiptStyles";

export const PRINT_ROOT_ID = "tavelo-print-root";
export const PRINT_STYLE_ID = "tavelo-print-style";
const CLEANUP_DELAY_MS = 1000;

function removeLeftovers(): void {
  document.getElementById(PRINT_ROOT_ID)?.remove();
  document.getElementById(PRINT_STYLE_ID)?.remove();
}

function printStyle(paperWidth: number): string {
  return (
    `#${PRINT_ROOT_ID} { display: none; }\n` +
    `@media print {\n${pageRule(paperWidth)}\n` +
    `body > * { display: none !important; }\n` +
    `body > #${PRINT_ROOT_ID} { display: block !important; }\n` +
    `${RECEIPT_STYLE_SHEET}\n}`
  );
}

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

/** Prints the receipt through the page's print dialog with nothing else of the page visible. */
export async function printReceiptHtml(
  sale: ReceiptSale,
  storeName: string,
  design: unknown,
  isCurrent: () => boolean = () => true,
): Promise<void> {
  const layout = normalizeReceiptDesign(design);
  const receipt = receiptElementHtml(sale, storeName, layout);
  removeLeftovers();
  const root = document.createElement("div");
  root.id = PRINT_ROOT_ID;
  root.setAttribute("aria-hidden", "true");
  root.innerHTML = receipt;
  const style = document.createElement("style");
  style.id = PRINT_STYLE_ID;
  style.textContent = printStyle(layout.paperWidth);
  document.head.appendChild(style);
  document.body.appendChild(root);
  try {
    await Promise.all([...root.querySelectorAll("img")].map((image) => image.decode()));
    await nextFrame();
    await nextFrame();
    if (isCurrent()) window.print();
  } finally {
    // Removing only the elements of this print keeps a newer print's container intact.
    window.setTimeout(() => {
      root.remove();
      style.remove();
    }, CLEANUP_DELAY_MS);
  }
}
