// Bounds are local days; pin the zone so the expected UTC texts are fixed.
process.env.TZ = "Asia/Jakarta";

import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PeriodFilter } from "./PeriodFilter";
import { usePeriodFilter } from "./usePeriodFilter";

function Harness() {
  const filter = usePeriodFilter();
  return (
    <>
      <PeriodFilter filter={filter} />
      <output aria-label="query">{JSON.stringify(filter.query)}</output>
      <output aria-label="suffix">{filter.headingSuffix}</output>
    </>
  );
}

const query = () => JSON.parse(screen.getByLabelText("query").textContent ?? "") as unknown;

describe("PeriodFilter", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 11, 13, 9, 15)); // Sunday 13 Dec 2026, local
  });
  afterEach(() => vi.useRealTimers());

  it("offers the eight periods in order and starts on the whole history", () => {
    render(<Harness />);
    const tabs = within(screen.getByRole("tablist", { name: "Periode Waktu" })).getAllByRole("tab");
    expect(tabs.map((tab) => tab.textContent)).toEqual([
      "Semua",
      "Hari ini",
      "Kemarin",
      "Minggu ini",
      "Bulan ini",
      "Tahun ini",
      "3 Tahun ini",
      "Kustom",
    ]);
    expect(query()).toEqual({});
    expect(screen.getByLabelText("suffix")).toHaveTextContent("(Semua data)");
  });

  it("sends the week's bounds as ISO texts", async () => {
    const user = userEvent.setup();
    render(<Harness />);
    await user.click(screen.getByRole("tab", { name: "Minggu ini" }));
    expect(query()).toEqual({
      startDate: "2026-12-06T17:00:00.000Z",
      endDate: "2026-12-13T16:59:59.999Z",
    });
  });

  // A whole month of day buttons is slow to drive in jsdom on a busy machine.
  it(
    "custom period: no bounds until both days are chosen, cleared by another tab",
    { timeout: 30_000 },
    async () => {
      const user = userEvent.setup();
      render(<Harness />);
      await user.click(screen.getByRole("tab", { name: "Kustom" }));
      const calendar = await screen.findByLabelText("Pilih periode kustom");
      expect(within(calendar).getByLabelText("Pilih tahun")).toBeInTheDocument();
      expect(query()).toEqual({});

      await user.click(within(calendar).getByRole("button", { name: /\b0?3 Desember 2026/ }));
      expect(query()).toEqual({});
      await user.click(within(calendar).getByRole("button", { name: /\b10 Desember 2026/ }));
      expect(query()).toEqual({
        startDate: "2026-12-02T17:00:00.000Z",
        endDate: "2026-12-10T16:59:59.999Z",
      });
      expect(screen.getByLabelText("suffix")).toBeEmptyDOMElement();

      // A click after a whole range starts a new one.
      await user.click(within(calendar).getByRole("button", { name: /\b0?5 Desember 2026/ }));
      expect(query()).toEqual({});

      await user.click(screen.getByRole("tab", { name: "Hari ini" }));
      expect(screen.queryByLabelText("Pilih periode kustom")).not.toBeInTheDocument();
      await user.click(screen.getByRole("tab", { name: "Kustom" }));
      expect(query()).toEqual({});
    },
  );
});
