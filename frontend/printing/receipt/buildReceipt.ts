import { BRAND_RASTER } from "./brandRaster";
import { rasterCommand, type LogoRaster } from "./logoRaster";
import { CRLF, receiptStoreName, toPrinterText, twoColumns, wrapText } from "./printerText";
import { printerTrailer } from "./printerSettings";
import { DEFAULT_RECEIPT_DESIGN, normalizeReceiptDesign } from "./receiptDesign";
import { formatReceiptDate, formatRupiah } from "./receiptFormat";
import { ITEM_NAME_FALLBACK, itemTotal, paymentMethodText, type ReceiptSale } from "./receiptSale";

const ESC = 27;
const RESET = [ESC, 64];
const ALIGN_LEFT = [ESC, 97, 0];
const ALIGN_CENTRE = [ESC, 97, 1];
const BOLD_ON = [ESC, 69, 1];
const BOLD_OFF = [ESC, 69, 0];
const TAGLINE = "Aplikasi kasir terpercaya";
const TEST_PAGE_COLUMNS = 32;
const UTF8 = new TextEncoder();

/** Collects command bytes and text (plain ASCII once folded, so UTF-8 is one byte each). */
class ByteWriter {
  private readonly bytes: number[] = [];

  command(...commands: readonly number[][]): this {
    for (const command of commands) this.bytes.push(...command);
    return this;
  }

  text(value: string): this {
    this.bytes.push(...UTF8.encode(value));
    return this;
  }

  line(value = ""): this {
    return this.text(value + CRLF);
  }

  toBytes(): Uint8Array {
    return Uint8Array.from(this.bytes);
  }
}

function columnsFor(paperWidth: number): number {
  return paperWidth === 80 ? 48 : 32;
}

/** Each line of the text wrapped on its own, so the user's line breaks survive. */
function wrapLines(text: string, width: number): string[] {
  return text.split("\n").map((piece) => wrapText(piece, width));
}

function separator(width: number): string {
  return "-".repeat(width) + CRLF;
}

function brandBlock(out: ByteWriter, width: number): void {
  out.line().line().command(rasterCommand(BRAND_RASTER)).line().line(wrapText(TAGLINE, width));
}

export function buildReceipt(
  sale: ReceiptSale,
  storeName: string,
  settings?: unknown,
  design?: unknown,
  logo?: LogoRaster | null,
): Uint8Array {
  const name = receiptStoreName(storeName);
  const layout =
    design === undefined || design === null
      ? { ...DEFAULT_RECEIPT_DESIGN, footer: "Terima kasih" }
      : normalizeReceiptDesign(design);
  const width = columnsFor(layout.paperWidth);
  // Checked before any byte exists, so a broken logo never prints half a receipt.
  const logoBytes = layout.showLogo && logo ? rasterCommand(logo) : [];

  const out = new ByteWriter().command(RESET, ALIGN_CENTRE, logoBytes, BOLD_ON);
  out.line(wrapText(name, width)).command(BOLD_OFF);
  for (const detail of [layout.address, layout.contact]) {
    if (detail) for (const piece of wrapLines(detail, width)) out.line(piece);
  }
  out.line("STRUK TRANSAKSI").command(ALIGN_LEFT).text(separator(width));
  out.text(twoColumns("No.", `#${sale.id}`, width));
  out.text(twoColumns("Tanggal", formatReceiptDate(sale.created_at), width));
  if (sale.payment_method) {
    out.text(twoColumns("Bayar", paymentMethodText(sale.payment_method), width));
  }
  out.text(separator(width));
  for (const item of sale.items ?? []) {
    out.line(wrapText(item.product_name || ITEM_NAME_FALLBACK, width));
    const unit = `${toPrinterText(item.quantity)} x ${formatRupiah(item.price)}`;
    out.text(twoColumns(unit, formatRupiah(itemTotal(item)), width));
  }
  out.text(separator(width));
  out.command(BOLD_ON).text(twoColumns("TOTAL", formatRupiah(sale.total_amount), width));
  out.command(BOLD_OFF, ALIGN_CENTRE);
  out.line().line(wrapLines(layout.footer, width).join(CRLF));
  brandBlock(out, width);
  return out.command(printerTrailer(settings)).toBytes();
}

export function buildTestPage(storeName: string, settings?: unknown): Uint8Array {
  const name = receiptStoreName(storeName);
  const out = new ByteWriter().command(RESET, ALIGN_CENTRE, BOLD_ON);
  out.line(wrapText(name, TEST_PAGE_COLUMNS)).command(BOLD_OFF);
  out.line("TES CETAK").line().line("Printer siap digunakan.");
  brandBlock(out, TEST_PAGE_COLUMNS);
  return out.command(printerTrailer(settings)).toBytes();
}
