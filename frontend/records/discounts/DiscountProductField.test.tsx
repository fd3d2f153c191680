import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { DiscountProductField } from "./DiscountProductField";

const store = vi.hoisted(() => ({ organizationChangeKey: 0 }));
vi.mock("../../core/organization/OrganizationProvider", () => ({ useOrganization: () => store }));

const page = {
  data: [{ id: 1, name: "Kopi Susu", price: 5000, stock: 3 }],
  total: 30,
  offset: 0,
  limit: 12,
};

const follows = (later: Element, earlier: Element) =>
  Boolean(earlier.compareDocumentPosition(later) & Node.DOCUMENT_POSITION_FOLLOWING);

describe("the product of a per-item discount", () => {
  it("searches above the product choice and pages below it", async () => {
    recordFetch(() => Response.json(page));
    render(<DiscountProductField enabled chosen={null} onChoose={() => {}} />);
    const next = await screen.findByRole("button", { name: "Produk berikutnya" });
    const search = screen.getByRole("searchbox", { name: "Cari produk" });
    const choice = screen.getByRole("combobox", { name: "Produk" });
    expect(follows(choice, search)).toBe(true);
    expect(follows(next, choice)).toBe(true);
    expect(screen.getByText("Halaman 1 dari 3 · 30 produk")).toBeTruthy();
  });
});
