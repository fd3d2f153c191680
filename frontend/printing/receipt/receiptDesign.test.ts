import { describe, expect, it } from "vitest";
import {
  DEFAULT_RECEIPT_DESIGN,
  normalizeReceiptDesign,
  readReceiptDesign,
  writeReceiptDesign,
} from "./receiptDesign";

const PNG = "data:image/png;base64,iVBORw0KGgo=";

describe("normalizeReceiptDesign", () => {
  it.each([
    ["null", null],
    ["an array", [{ paperWidth: 80 }]],
    ["a number", 80],
  ])("gives the default design for %s", (_, value) => {
    expect(normalizeReceiptDesign(value)).toEqual(DEFAULT_RECEIPT_DESIGN);
  });

  it("keeps only the exact values each member allows", () => {
    expect(
      normalizeReceiptDesign({
        paperWidth: "80",
        showLogo: null,
        logoDataUrl: "data:image/jpeg;base64,AAAA",
        address: "Jl.\u0007 Mawar\t1\nBandung",
        contact: 12,
        footer: "x".repeat(300),
      }),
    ).toEqual({
      paperWidth: 58,
      showLogo: true,
      logoDataUrl: null,
      address: "Jl. Mawar\t1\nBandung",
      contact: "",
      footer: "x".repeat(240),
    });
    expect(
      normalizeReceiptDesign({ paperWidth: 80, showLogo: false, logoDataUrl: PNG, footer: "" }),
    ).toMatchObject({ paperWidth: 80, showLogo: false, logoDataUrl: PNG, footer: "" });
  });

  it("drops a logo longer than 32000 characters", () => {
    const long = "data:image/png;base64," + "A".repeat(32000 - 22 + 1);
    expect(normalizeReceiptDesign({ logoDataUrl: long }).logoDataUrl).toBeNull();
    expect(normalizeReceiptDesign({ logoDataUrl: long.slice(0, -1) }).logoDataUrl).not.toBeNull();
  });
});

describe("store metadata", () => {
  it.each([
    ["an object", { receiptDesign: { paperWidth: 80 } }, 80],
    ["JSON text", JSON.stringify({ receiptDesign: { paperWidth: 80 } }), 80],
    ["plain text", "Toko kelontong", 58],
    ["a JSON array", "[1,2]", 58],
    ["nothing", null, 58],
  ])("reads the design from %s", (_, metadata, paperWidth) => {
    expect(readReceiptDesign(metadata).paperWidth).toBe(paperWidth);
  });

  it("keeps other members and turns plain text into the description", () => {
    const design = { paperWidth: 80, footer: "Sampai jumpa" };
    const fromText = JSON.parse(writeReceiptDesign("Toko kelontong", design));
    expect(fromText).toEqual({
      description: "Toko kelontong",
      receiptDesign: { ...DEFAULT_RECEIPT_DESIGN, paperWidth: 80, footer: "Sampai jumpa" },
    });
    const fromArray = JSON.parse(writeReceiptDesign("[1,2]", design));
    expect(fromArray.description).toBe("[1,2]");
    const fromJson = JSON.parse(
      writeReceiptDesign(JSON.stringify({ description: "A", receiptDesign: { x: 1 }, z: 2 }), {}),
    );
    expect(fromJson).toEqual({ description: "A", receiptDesign: DEFAULT_RECEIPT_DESIGN, z: 2 });
  });
});
