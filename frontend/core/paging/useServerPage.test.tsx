import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { PageResult } from "../api/page";
import { useServerPage, type PageReader } from "./useServerPage";

interface Call {
  offset: number;
  limit: number;
  signal: AbortSignal;
  resolve: (result: PageResult<number>) => void;
  reject: (error: unknown) => void;
}

/** A page reader whose answers the test releases one by one. */
function controlledReader() {
  const calls: Call[] = [];
  const read: PageReader<number, Record<string, number>> = (offset, limit, signal) =>
    new Promise((resolve, reject) => calls.push({ offset, limit, signal, resolve, reject }));
  const call = (index: number): Call => {
    const found = calls[index];
    if (!found) throw new Error(`page read ${index} was not made`);
    return found;
  };
  return { calls, call, read: vi.fn(read) };
}

const page = (offset: number, limit: number, total: number): PageResult<number> => ({
  data: Array.from({ length: Math.max(0, Math.min(limit, total - offset)) }, (_, i) => offset + i),
  total,
  offset,
  limit,
});

/** A service holding `total` rows that answers at once. */
function serviceWith(total: { rows: number }) {
  return vi.fn<PageReader<number, Record<string, number>>>(async (offset, limit) =>
    page(offset, limit, total.rows),
  );
}

describe("useServerPage", () => {
  it("reads the chosen page and reports the page count", async () => {
    const readPage = serviceWith({ rows: 45 });
    const { result } = renderHook(() => useServerPage({ scope: "all", limit: 10, readPage }));
    expect(result.current.loading).toBe(true);
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect([result.current.total, result.current.totalPages]).toEqual([45, 5]);

    act(() => result.current.setCurrentPage((current) => current + 3));
    await waitFor(() => expect(result.current.data[0]).toBe(30));
    expect(readPage).toHaveBeenLastCalledWith(30, 10, expect.any(AbortSignal));
    act(() => result.current.setCurrentPage(-2));
    expect(result.current.currentPage).toBe(1);
  });

  it("moves to the last page when the rows of the current one went away", async () => {
    const rows = { rows: 40 };
    const readPage = serviceWith(rows);
    const { result } = renderHook(() => useServerPage({ scope: "all", limit: 10, readPage }));
    act(() => result.current.setCurrentPage(4));
    await waitFor(() =>
      expect(result.current.data).toEqual([30, 31, 32, 33, 34, 35, 36, 37, 38, 39]),
    );

    rows.rows = 30;
    act(() => result.current.refresh());
    await waitFor(() => expect(result.current.currentPage).toBe(3));
    await waitFor(() => expect(result.current.data[0]).toBe(20));
    // The empty page 4 was never shown.
    expect(result.current.totalPages).toBe(3);
  });

  it.each([
    ["a new scope", { scope: "beras", limit: 10 }],
    ["a new page size", { scope: "all", limit: 20 }],
  ])("%s starts again at page 1 and aborts the read in flight", async (_name, next) => {
    const { calls, call, read } = controlledReader();
    const { result, rerender } = renderHook(
      (props) => useServerPage({ ...props, readPage: read }),
      {
        initialProps: { scope: "all", limit: 10 },
      },
    );
    act(() => call(0).resolve(page(0, 10, 100)));
    await waitFor(() => expect(result.current.loading).toBe(false));
    act(() => result.current.setCurrentPage(3));
    await waitFor(() => expect(calls).toHaveLength(2));

    rerender(next);
    expect(result.current.currentPage).toBe(1);
    await waitFor(() => expect(calls).toHaveLength(3));
    expect(call(1).signal.aborted).toBe(true);
    expect(call(2).offset).toBe(0);

    // The superseded answer arrives late and is dropped.
    act(() => call(1).resolve(page(20, 10, 100)));
    act(() => call(2).resolve(page(0, next.limit, 7)));
    await waitFor(() => expect(result.current.total).toBe(7));
    expect(result.current.data[0]).toBe(0);
  });

  it.each([
    ["the scope", { scope: "kopi", limit: 10 }],
    ["the page size", { scope: "all", limit: 20 }],
  ])("when %s comes back after a change the list stays on page 1", async (_name, detour) => {
    const readPage = serviceWith({ rows: 100 });
    const { result, rerender } = renderHook(
      (props) => useServerPage({ ...props, readPage }),
      { initialProps: { scope: "all", limit: 10 } },
    );
    act(() => result.current.setCurrentPage(3));
    await waitFor(() => expect(result.current.data[0]).toBe(20));

    rerender(detour);
    await waitFor(() => expect(result.current.loading).toBe(false));
    rerender({ scope: "all", limit: 10 });
    expect(result.current.currentPage).toBe(1);
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.data[0]).toBe(0);
    expect(readPage).toHaveBeenLastCalledWith(0, 10, expect.any(AbortSignal));
  });

  it.each([
    ["its message", new Error("Sesi berakhir. Masuk kembali."), "Sesi berakhir. Masuk kembali."],
    ["the fallback", new Error(""), "Data belum dapat dimuat. Silakan coba lagi."],
  ])("a failure shows %s", async (_name, failure, shown) => {
    const readPage = vi.fn(() => Promise.reject(failure));
    const { result } = renderHook(() => useServerPage({ scope: 1, limit: 10, readPage }));
    await waitFor(() => expect(result.current.error).toBe(shown));
    expect(result.current.loading).toBe(false);
  });

  it("a failure of a superseded read is dropped", async () => {
    const { calls, call, read } = controlledReader();
    const { result, rerender } = renderHook(
      (scope) => useServerPage({ scope, limit: 10, readPage: read }),
      {
        initialProps: "a",
      },
    );
    rerender("b");
    await waitFor(() => expect(calls).toHaveLength(2));
    act(() => call(0).reject(new Error("late failure")));
    act(() => call(1).resolve(page(0, 10, 3)));
    await waitFor(() => expect(result.current.total).toBe(3));
    expect(result.current.error).toBe("");
  });

  it("reads nothing while disabled, and a refresh key reads again", async () => {
    const readPage = serviceWith({ rows: 5 });
    const { rerender } = renderHook(
      (props) => useServerPage({ scope: 1, limit: 10, readPage, ...props }),
      { initialProps: { enabled: false, refreshKey: 0 } },
    );
    expect(readPage).not.toHaveBeenCalled();
    rerender({ enabled: true, refreshKey: 0 });
    await waitFor(() => expect(readPage).toHaveBeenCalledTimes(1));
    rerender({ enabled: true, refreshKey: 1 });
    await waitFor(() => expect(readPage).toHaveBeenCalledTimes(2));
  });
});
