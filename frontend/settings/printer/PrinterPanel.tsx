/** The device's printer panel; filled in by its own change. */
export function PrinterPanel() {
  return <section aria-label="Printer struk" />;
}
