/** The store's receipt design editor; filled in by its own change. */
export function ReceiptDesignPanel() {
  return <section aria-label="Editor desain struk" />;
}
