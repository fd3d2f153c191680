// The store's receipt design lives in the store metadata so every device prints the same
// receipt. Whatever is stored, reading it never fails: unusable members fall back.

import { isPlainObject, readStoreMetadata } from "../../core/organization/storeMetadata";

export type PaperWidth = 58 | 80;

export interface ReceiptDesign {
  paperWidth: PaperWidth;
  showLogo: boolean;
  logoDataUrl: string | null;
  address: string;
  contact: string;
  footer: string;
}

const DEFAULT_FOOTER = "Terima kasih sudah berbelanja.";
const LOGO_DATA_URL_LIMIT = 32000;
const LOGO_DATA_URL_PATTERN = /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/;
// Every control character but tab and line feed; matching them is the point here.
// eslint-disable-next-line no-control-regex
const CONTROL_CHARACTERS = /[\u0000-\u0008\u000b-\u001f\u007f]/g;

export const DEFAULT_RECEIPT_DESIGN: ReceiptDesign = Object.freeze({
  paperWidth: 58,
  showLogo: true,
  logoDataUrl: null,
  address: "",
  contact: "",
  footer: DEFAULT_FOOTER,
});

function cleanText(value: string, limit: number): string {
  return value.replace(CONTROL_CHARACTERS, "").slice(0, limit);
}

function textMember(value: unknown, limit: number, fallback: string): string {
  return typeof value === "string" ? cleanText(value, limit) : fallback;
}

export function isStorableLogo(value: unknown): value is string {
  return (
    typeof value === "string" &&
    value.length <= LOGO_DATA_URL_LIMIT &&
    LOGO_DATA_URL_PATTERN.test(value)
  );
}

export function normalizeReceiptDesign(value: unknown): ReceiptDesign {
  if (!isPlainObject(value)) return { ...DEFAULT_RECEIPT_DESIGN };
  return {
    paperWidth: value.paperWidth === 80 ? 80 : 58,
    showLogo: value.showLogo !== false,
    logoDataUrl: isStorableLogo(value.logoDataUrl) ? value.logoDataUrl : null,
    address: textMember(value.address, 240, ""),
    contact: textMember(value.contact, 100, ""),
    footer: textMember(value.footer, 240, DEFAULT_FOOTER),
  };
}

export function readReceiptDesign(metadata: unknown): ReceiptDesign {
  return normalizeReceiptDesign(readStoreMetadata(metadata).receiptDesign);
}

/** The metadata text with only its receipt design replaced. */
export function writeReceiptDesign(metadata: unknown, design: unknown): string {
  return JSON.stringify({
    ...readStoreMetadata(metadata),
    receiptDesign: normalizeReceiptDesign(design),
  });
}
