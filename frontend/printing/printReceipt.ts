import { printReceiptHtml } from "./html/printReceiptHtml";
import { receiptHtmlDocument, receiptTitle } from "./html/receiptHtml";
import { buildReceipt } from "./receipt/buildReceipt";
import { loadLogoRaster } from "./receipt/logoImage";
import { receiptStoreName } from "./receipt/printerText";
import { loadPrinterSettings } from "./receipt/printerSettings";
import type { ReceiptDesign } from "./receipt/receiptDesign";
import type { ReceiptSale } from "./receipt/receiptSale";
import { androidBridge } from "./transport/androidPrint";
import { getPreferredPrinter, setPreferredPrinter } from "./transport/preferredPrinter";
import {
  browserCanReachPrinters,
  hasDirectPrinting,
  listWithoutProbe,
  printerConnected,
  printTransportKind,
  probePrintAgent,
  sendReceiptBytes,
} from "./transport/printTransport";
import type { ThermalPrinter } from "./transport/thermalPrinter";

// The one operation screens call to print a sale: by the direct road when one is open,
// otherwise as an HTML receipt through the print dialog.

const NO_PRINTER_FOUND =
  "Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.";
const CHOOSE_PRINTER = "Pilih printer di Pengaturan → Printer struk terlebih dahulu.";
const CONNECT_IN_SETTINGS =
  "Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Pilih cu.BlueToothPrinter.";
const LIVE_SERIAL_PORT: ThermalPrinter = {
  id: "web-serial:live",
  name: "Printer struk",
  connection: "Serial",
};

function androidCanListAndPrint(): boolean {
  const bridge = androidBridge();
  return Boolean(bridge?.listPrinters && bridge.printEscPos);
}

/** Whether a missing printer must stop the print rather than fall through to HTML. */
function needsChosenPrinter(): boolean {
  const kind = printTransportKind();
  return kind === "desktop" || kind === "agent" || (kind === "android" && androidCanListAndPrint());
}

/** Resolves to the preferred printer, picking the only one there is; null means stop silently. */
async function resolvePrinter(isCurrent: () => boolean): Promise<ThermalPrinter | null | "stale"> {
  const preferred = getPreferredPrinter();
  if (preferred || !hasDirectPrinting()) return preferred;
  // printReceipt probed the print agent a moment ago.
  const printers = await listWithoutProbe(androidCanListAndPrint());
  if (!isCurrent()) return "stale";
  if (printers.length === 1 && printers[0]) {
    setPreferredPrinter(printers[0]);
    return printers[0];
  }
  if (needsChosenPrinter()) throw new Error(printers.length ? CHOOSE_PRINTER : NO_PRINTER_FOUND);
  return null;
}

export async function printReceipt(
  sale: ReceiptSale | null | undefined,
  storeName: string,
  receiptDesign: ReceiptDesign,
  isCurrent: () => boolean = () => true,
): Promise<void> {
  if (!sale || typeof sale.id !== "number" || !Number.isFinite(sale.id)) {
    throw new Error("Data transaksi tidak valid.");
  }
  receiptStoreName(storeName);
  await probePrintAgent();
  if (!isCurrent()) return;

  const printer = await resolvePrinter(isCurrent);
  if (printer === "stale") return;
  const connected = printerConnected();
  const direct = connected || (printer !== null && hasDirectPrinting());
  const logo = direct ? await loadLogoRaster(receiptDesign) : null;
  if (!isCurrent()) return;

  if (direct) {
    const target = printer ?? LIVE_SERIAL_PORT;
    const bytes = buildReceipt(
      sale,
      storeName,
      loadPrinterSettings(printer?.id),
      receiptDesign,
      logo,
    );
    await sendReceiptBytes(target, bytes);
    return;
  }
  if (browserCanReachPrinters()) throw new Error(CONNECT_IN_SETTINGS);

  const bridge = androidBridge();
  if (bridge?.printHtml) {
    bridge.printHtml(
      receiptHtmlDocument(sale, storeName, receiptDesign),
      receiptTitle(sale, storeName),
    );
    return;
  }
  if (typeof window.print !== "function")
    throw new Error("Perangkat ini tidak menyediakan layanan cetak.");
  await printReceiptHtml(sale, storeName, receiptDesign, isCurrent);
}
