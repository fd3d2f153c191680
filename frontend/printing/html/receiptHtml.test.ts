import { describe, expect, it } from "vitest";
import { escapeHtml, receiptHtmlDocument } from "./receiptHtml";

const SALE = {
  id: 42,
  created_at: "2026-10-19T10:30:00",
  payment_method: "transfer_bank",
  total_amount: 25000,
  items: [{ product_name: `<script>alert("x")</script> & 'teh'`, quantity: 2, price: 12500 }],
};

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

describe("escapeHtml", () => {
  it.each([
    [`<b>"A" & 'B'</b>`, "&lt;b&gt;&quot;A&quot; &amp; &#039;B&#039;&lt;/b&gt;"],
    [null, ""],
    [undefined, ""],
    [12, "12"],
  ])("escapes %j", (value, text) => {
    expect(escapeHtml(value)).toBe(text);
  });
});

describe("receiptHtmlDocument", () => {
  it("shows hostile names literally and runs nothing", () => {
    const html = receiptHtmlDocument(SALE, "<b>Toko & Co</b>", { footer: `Sampai "jumpa"` });
    expect(html).not.toContain("<script>");
    const page = parse(html);
    expect(page.querySelector("script")).toBeNull();
    expect(page.querySelector("h1 b")).toBeNull();
    expect(page.querySelector(".tavelo-receipt__store")?.textContent).toBe("<b>Toko & Co</b>");
    expect(page.title).toBe("<b>Toko & Co</b> - Struk #42");
    expect(page.querySelector("tbody strong")?.textContent).toBe(
      `<script>alert("x")</script> & 'teh'`,
    );
    expect(page.querySelector(".tavelo-receipt__footer")?.firstChild?.textContent).toBe(
      `Sampai "jumpa"`,
    );
  });

  it("lays out the meta rows, items and total with unfolded money", () => {
    const page = parse(receiptHtmlDocument(SALE, "Toko", {}));
    const rows = [...page.querySelectorAll(".tavelo-receipt__meta .tavelo-receipt__row")].map(
      (row) => [...row.querySelectorAll("span")].map((span) => span.textContent),
    );
    expect(rows).toEqual([
      ["No. transaksi", "#42"],
      ["Tanggal", "19 Okt 2026, 10.30"],
      ["Pembayaran", "transfer bank"],
    ]);
    const cells = [...page.querySelectorAll("tbody td")].map((cell) => cell.textContent);
    expect(cells[1]).toBe("2");
    expect(cells[2]).toBe("Rp\u00a025.000");
    expect(page.querySelector(".tavelo-receipt__price")?.textContent).toBe("2 × Rp\u00a012.500");
    expect(page.querySelector(".tavelo-receipt__total")?.textContent).toBe("TotalRp\u00a025.000");
    expect(page.documentElement.lang).toBe("id");
  });

  it.each([
    [80, "72mm", "80mm"],
    [58, "48mm", "58mm"],
  ])("sizes a %s mm receipt %s wide on a %s page", (paperWidth, receiptWidth, pageWidth) => {
    const html = receiptHtmlDocument(SALE, "Toko", { paperWidth });
    expect(parse(html).querySelector("article")?.getAttribute("style")).toBe(
      `width: ${receiptWidth}`,
    );
    expect(html).toContain(`@page { size: ${pageWidth} auto; margin: 0; }`);
  });

  it("shows the logo only when the design shows it, and a placeholder row without items", () => {
    const logo = "data:image/png;base64,iVBORw0KGgo=";
    const shown = parse(receiptHtmlDocument({ id: 1, items: [] }, "Toko", { logoDataUrl: logo }));
    expect(shown.querySelector(".tavelo-receipt__logo")?.getAttribute("alt")).toBe("Logo toko");
    expect(shown.querySelector("tbody td")?.getAttribute("colspan")).toBe("3");
    expect(shown.querySelector("tbody")?.textContent).toBe("Tidak ada detail barang.");
    const hidden = parse(
      receiptHtmlDocument({ id: 1 }, "Toko", { logoDataUrl: logo, showLogo: false }),
    );
    expect(hidden.querySelector(".tavelo-receipt__logo")).toBeNull();
  });

  it("keeps a two-line address as two lines and refuses an empty store name", () => {
    const page = parse(receiptHtmlDocument(SALE, "Toko", { address: "Jl. Mawar 1\nBandung" }));
    expect(page.querySelector(".tavelo-receipt__details")?.textContent).toBe(
      "Jl. Mawar 1\nBandung",
    );
    expect(() => receiptHtmlDocument(SALE, "  ", {})).toThrow("Pilih toko sebelum mencetak struk.");
  });
});
