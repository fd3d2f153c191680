import { receiptStoreName } from "../receipt/printerText";
import { normalizeReceiptDesign, type ReceiptDesign } from "../receipt/receiptDesign";
import { formatReceiptDate, formatRupiah } from "../receipt/receiptFormat";
import {
  ITEM_NAME_FALLBACK,
  itemTotal,
  paymentMethodText,
  type ReceiptSale,
  type ReceiptSaleItem,
} from "../receipt/receiptSale";
import { BRAND_MARK_DATA_URL } from "./brandMark";
import { pageRule, RECEIPT_STYLE_SHEET } from "./receiptStyles";

// The receipt as HTML: the same content as on paper, but the text stays as the user wrote
// it (accents, line breaks), so every inserted value is escaped instead of folded.

const ESCAPES: Record<string, string> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&#039;",
};

export function escapeHtml(value: unknown): string {
  if (value === null || value === undefined) return "";
  return String(value).replace(/[&<>"']/g, (character) => ESCAPES[character] ?? character);
}

function row(label: string, value: string): string {
  return `<div class="tavelo-receipt__row"><span>${escapeHtml(label)}</span><span>${escapeHtml(value)}</span></div>`;
}

function itemRow(item: ReceiptSaleItem): string {
  const name = escapeHtml(item.product_name || ITEM_NAME_FALLBACK);
  const quantity = escapeHtml(item.quantity);
  const price = `${quantity} × ${escapeHtml(formatRupiah(item.price))}`;
  return (
    `<tr><td><strong>${name}</strong><br><span class="tavelo-receipt__price">${price}</span></td>` +
    `<td>${quantity}</td><td>${escapeHtml(formatRupiah(itemTotal(item)))}</td></tr>`
  );
}

function header(storeName: string, design: ReceiptDesign): string {
  const logo =
    design.showLogo && design.logoDataUrl
      ? `<img class="tavelo-receipt__logo" src="${escapeHtml(design.logoDataUrl)}" alt="Logo toko">`
      : "";
  const details = [design.address, design.contact]
    .filter((text) => text !== "")
    .map((text) => `<p class="tavelo-receipt__details">${escapeHtml(text)}</p>`)
    .join("");
  return (
    `<header class="tavelo-receipt__header">${logo}` +
    `<h1 class="tavelo-receipt__store">${escapeHtml(storeName)}</h1>${details}` +
    `<p class="tavelo-receipt__title">Struk transaksi</p></header>`
  );
}

function receiptWidthMm(design: ReceiptDesign): number {
  return design.paperWidth === 80 ? 72 : 48;
}

/** The receipt `article`; fails like the paper receipt when there is no store name. */
export function receiptElementHtml(sale: ReceiptSale, storeName: string, design: unknown): string {
  const name = receiptStoreName(storeName);
  const layout = normalizeReceiptDesign(design);
  const meta = [
    row("No. transaksi", `#${sale.id}`),
    row("Tanggal", formatReceiptDate(sale.created_at)),
    sale.payment_method ? row("Pembayaran", paymentMethodText(sale.payment_method)) : "",
  ].join("");
  const items = sale.items ?? [];
  const body = items.length
    ? items.map(itemRow).join("")
    : '<tr><td colspan="3">Tidak ada detail barang.</td></tr>';
  return (
    `<article class="tavelo-receipt" style="width: ${receiptWidthMm(layout)}mm" ` +
    `aria-label="Struk transaksi ${escapeHtml(sale.id)}">` +
    header(name, layout) +
    `<section class="tavelo-receipt__meta">${meta}</section>` +
    `<table class="tavelo-receipt__items"><thead><tr><th>Barang</th><th>Qty</th><th>Total</th></tr></thead>` +
    `<tbody>${body}</tbody></table>` +
    `<div class="tavelo-receipt__row tavelo-receipt__total"><span>Total</span>` +
    `<span>${escapeHtml(formatRupiah(sale.total_amount))}</span></div>` +
    `<footer class="tavelo-receipt__footer">${escapeHtml(layout.footer)}` +
    `<span class="tavelo-receipt__brand"><span class="tavelo-receipt__brand-name">` +
    `<img class="tavelo-receipt__brand-logo" src="${BRAND_MARK_DATA_URL}" alt=""><strong>Tavelo</strong></span>` +
    `<span class="tavelo-receipt__brand-tagline">Aplikasi kasir terpercaya</span></span></footer>` +
    `</article>`
  );
}

export function receiptTitle(sale: ReceiptSale, storeName: string): string {
  return `${receiptStoreName(storeName)} - Struk #${sale.id}`;
}

export function receiptHtmlDocument(sale: ReceiptSale, storeName: string, design: unknown): string {
  const layout = normalizeReceiptDesign(design);
  const receipt = receiptElementHtml(sale, storeName, layout);
  return (
    `<!doctype html><html lang="id"><head><meta charset="utf-8">` +
    `<meta name="viewport" content="width=device-width, initial-scale=1">` +
    `<title>${escapeHtml(receiptTitle(sale, storeName))}</title>` +
    `<style>${pageRule(layout.paperWidth)}\n${RECEIPT_STYLE_SHEET}</style></head>` +
    `<body>${receipt}</body></html>`
  );
}
