import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ListFooter } from "./ListFooter";

function renderFooter(currentPage: number, total: number, pageSize = 20) {
  const onPageChange = vi.fn();
  render(
    <ListFooter
      pageSize={pageSize}
      pageSizes={[20, 40]}
      onPageSizeChange={vi.fn()}
      currentPage={currentPage}
      totalPages={Math.ceil(total / pageSize)}
      onPageChange={onPageChange}
      total={total}
      noun="produk"
    />,
  );
  return onPageChange;
}

const pageButtons = () =>
  screen
    .queryAllByRole("button")
    .map((button) => button.textContent)
    .filter((text) => /^\d+$/.test(text ?? ""));

describe("ListFooter", () => {
  it.each<[number, number, string[], string]>([
    [3, 45, ["1", "2", "3"], "41 - 45 data dari 45 produk"],
    [1, 20, [], "1 - 20 data dari 20 produk"],
    [10, 200, ["6", "7", "8", "9", "10"], "181 - 200 data dari 200 produk"],
  ])("page %i over %i rows", (page, total, buttons, range) => {
    renderFooter(page, total);
    expect(pageButtons()).toEqual(buttons);
    expect(screen.getByText(range)).toBeInTheDocument();
  });

  it("steps between pages and stops at both ends", () => {
    const onPageChange = renderFooter(3, 45);
    expect(screen.getByRole("button", { name: "Halaman berikutnya" })).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Halaman sebelumnya" }));
    fireEvent.click(screen.getByRole("button", { name: "1" }));
    expect(onPageChange.mock.calls).toEqual([[2], [1]]);
    expect(screen.getByRole("button", { name: "3" })).toHaveAttribute("aria-current", "page");
  });

  it("shows neither pager nor range text without rows", () => {
    renderFooter(1, 0);
    expect(screen.queryByRole("navigation")).toBeNull();
    expect(screen.queryByText(/data dari/)).toBeNull();
    expect(screen.getByText("Data per halaman:")).toBeInTheDocument();
  });
});
