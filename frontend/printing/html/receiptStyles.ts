// The receipt's style sheet, sized in millimetres so screen preview and paper agree.

export const RECEIPT_STYLE_SHEET = `
*, *::before, *::after { box-sizing: border-box; }
html, body { margin: 0; padding: 0; background: #fff; color: #111; }
.tavelo-receipt { width: 48mm; margin: 0 auto; padding: 3mm 2mm 5mm; background: #fff; color: #111;
  font-family: ui-monospace, "SFMono-Regular", Menlo, Consolas, "Liberation Mono", monospace;
  font-size: 10px; line-height: 1.4; }
.tavelo-receipt__header { text-align: center; padding-bottom: 3mm; }
.tavelo-receipt__store { margin: 0 0 1mm; font-size: 17px; font-weight: 800; letter-spacing: 0.02em;
  overflow-wrap: anywhere; }
.tavelo-receipt__logo { display: block; max-width: 32mm; max-height: 20mm; width: auto; height: auto;
  object-fit: contain; margin: 0 auto 2mm; }
.tavelo-receipt__details { margin: 1mm 0; white-space: pre-line; overflow-wrap: anywhere; }
.tavelo-receipt__title { margin: 0; font-size: 10px; font-weight: 700; text-transform: uppercase; }
.tavelo-receipt__meta { display: grid; gap: 1mm; padding: 2.5mm 0; border-top: 1px dashed #222;
  border-bottom: 1px dashed #222; }
.tavelo-receipt__row { display: flex; justify-content: space-between; gap: 3mm; }
.tavelo-receipt__row span:last-child { text-align: right; overflow-wrap: anywhere; }
.tavelo-receipt__items { width: 100%; border-collapse: collapse; margin: 2mm 0; table-layout: fixed; }
.tavelo-receipt__items th { padding: 0 0 1.5mm; border-bottom: 1px solid #222; font-size: 9px;
  text-align: left; }
.tavelo-receipt__items th:nth-child(2) { width: 8mm; text-align: center; }
.tavelo-receipt__items th:last-child { width: 17mm; text-align: right; }
.tavelo-receipt__items td { padding: 1.5mm 0; vertical-align: top; overflow-wrap: anywhere; }
.tavelo-receipt__items td:nth-child(2) { text-align: center; }
.tavelo-receipt__items td:last-child { text-align: right; }
.tavelo-receipt__price { color: #333; font-size: 9px; }
.tavelo-receipt__total { padding: 2mm 0; border-top: 1px dashed #222; border-bottom: 1px dashed #222;
  font-size: 12px; font-weight: 800; }
.tavelo-receipt__footer { margin-top: 3mm; text-align: center; font-size: 9px; white-space: pre-line;
  overflow-wrap: anywhere; }
.tavelo-receipt__brand { display: block; margin-top: 4mm; font-size: 8px; }
.tavelo-receipt__brand-name { display: flex; align-items: center; justify-content: center; gap: 1mm;
  font-size: 10px; white-space: normal; }
.tavelo-receipt__brand-logo { display: block; width: 2.5mm; height: auto; }
.tavelo-receipt__brand-tagline { display: block; margin-top: 1mm; }
`;

/** The page rule for one paper width: that many millimetres wide, as tall as needed. */
export function pageRule(paperWidth: number): string {
  return `@page { size: ${paperWidth}mm auto; margin: 0; }`;
}
