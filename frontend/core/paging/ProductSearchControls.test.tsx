import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ProductSearchControls, type ProductSearchControlsProps } from "./ProductSearchControls";

function renderControls(overrides: Partial<ProductSearchControlsProps>) {
  const props: ProductSearchControlsProps = {
    search: "",
    setSearch: vi.fn(),
    currentPage: 1,
    totalPages: 3,
    total: 30,
    loading: false,
    setCurrentPage: vi.fn(),
    ...overrides,
  };
  render(<ProductSearchControls {...props} />);
  return props;
}

describe("ProductSearchControls", () => {
  it("shows the pager text and moves a page", async () => {
    const props = renderControls({ currentPage: 2 });
    expect(screen.getByText("Halaman 2 dari 3 · 30 produk")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Produk berikutnya" }));
    const step = vi.mocked(props.setCurrentPage).mock.calls[0]?.[0] as (page: number) => number;
    expect(step(2)).toBe(3);
  });

  it.each([
    ["first page", { currentPage: 1 }, [true, false]],
    ["last page", { currentPage: 3 }, [false, true]],
    ["loading", { currentPage: 2, loading: true }, [true, true]],
  ])("on the %s the buttons are disabled as expected", (_name, overrides, [previous, next]) => {
    renderControls(overrides);
    expect(screen.getByRole("button", { name: "Produk sebelumnya" })).toHaveProperty(
      "disabled",
      previous,
    );
    expect(screen.getByRole("button", { name: "Produk berikutnya" })).toHaveProperty(
      "disabled",
      next,
    );
  });

  it("hides the pager for a single page and clears the search", async () => {
    const props = renderControls({ totalPages: 1, search: "kopi" });
    expect(screen.queryByRole("button", { name: "Produk berikutnya" })).toBeNull();
    const field = screen.getByRole("searchbox", { name: "Cari produk" });
    expect(field).toHaveAttribute("maxlength", "200");
    expect(field).toHaveAttribute("placeholder", "Cari produk berdasarkan nama atau ID...");
    await userEvent.click(screen.getByRole("button", { name: "Hapus pencarian" }));
    expect(props.setSearch).toHaveBeenCalledWith("");
  });
});
