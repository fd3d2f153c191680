import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { Transaction } from "../../core/api/transactions";
import type { Organization } from "../../core/organization/organizationTypes";
import { decodeEscPos } from "../../printing/testing/escposDecoder";
import { SuccessDialog } from "./SuccessDialog";

const PRINTER = { id: "/dev/rfcomm0", name: "RPP02N", connection: "Bluetooth" };

/** The desktop host's bridge with one printer; returns the receipt bytes it was handed. */
function hostWithOnePrinter(): { printed: () => number[] | undefined } {
  let data: number[] | undefined;
  vi.stubGlobal("__TAVELO__", {
    invoke(command: string, args?: Record<string, unknown>) {
      if (command === "list_thermal_printers") return Promise.resolve([PRINTER]);
      if (command === "thermal_status")
        return Promise.resolve({ ok: true, connected: false, printer: null });
      if (command === "connect_thermal") return Promise.resolve(PRINTER);
      if (command === "print_thermal") {
        data = args?.data as number[];
        return Promise.resolve(null);
      }
      return Promise.reject("unknown command");
    },
    listen: () => Promise.resolve(() => undefined),
  });
  return { printed: () => data };
}

const SALE: Transaction = {
  id: 41,
  total_amount: 12000,
  created_at: "2026-12-15T03:00:00.000Z",
  discount: null,
  profit: 2000,
  payment_method: "cash",
  voided_at: null,
  item_count: 1,
  items: [
    {
      id: 1,
      product_id: 3,
      product_variation_id: null,
      quantity: 1,
      price: 12000,
      product_name: "Kopi Susu",
      variation_name: null,
    },
  ],
};

const store = (metadata: unknown): Organization => ({
  id: "s1",
  name: "Toko Baru",
  slug: "toko-baru",
  logo: "",
  metadata,
  createdAt: "2026-12-01T00:00:00.000Z",
});

describe("SuccessDialog receipt", () => {
  it.each([
    ["no metadata", null, "Terima kasih sudah berbelanja."],
    ["only a description", "Warung di ujung gang", "Terima kasih sudah berbelanja."],
    ["a saved design", { receiptDesign: { footer: "Sampai jumpa!" } }, "Sampai jumpa!"],
  ])("a store with %s prints its design's closing line", async (_name, metadata, footer) => {
    const host = hostWithOnePrinter();
    const user = userEvent.setup();
    render(
      <SuccessDialog
        sale={SALE}
        store={store(metadata)}
        isCurrentStore={() => true}
        onClose={() => undefined}
      />,
    );
    await user.click(screen.getByRole("button", { name: "Cetak Struk" }));
    await waitFor(() => expect(host.printed()).toBeDefined());
    const lines = decodeEscPos(host.printed() ?? []).lines.join("\n");
    expect(lines).toContain(footer);
  });
});
