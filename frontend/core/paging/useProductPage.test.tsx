import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { useProductPage } from "./useProductPage";

// The store provider needs a signed-in session; only its change counter matters here.
const store = vi.hoisted(() => ({ organizationChangeKey: 0 }));
vi.mock("../organization/OrganizationProvider", () => ({ useOrganization: () => store }));

const emptyPage = { data: [], total: 0, offset: 0, limit: 12 };

describe("useProductPage", () => {
  it("waits for the typing to pause, then reads page 1 with the trimmed search", async () => {
    const { requests } = recordFetch(() => Response.json(emptyPage));
    const { result } = renderHook(() => useProductPage({ view: "selector" }));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(requests.map((r) => r.url)).toEqual([
      "/api/products/page?offset=0&limit=12&view=selector",
    ]);

    act(() => result.current.setSearch(" k"));
    act(() => result.current.setSearch(" kopi "));
    expect(result.current.loading).toBe(true);
    await waitFor(() => expect(requests).toHaveLength(2));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(requests[1]?.url).toBe("/api/products/page?offset=0&limit=12&search=kopi&view=selector");
  });

  it("a store switch reads again from page 1", async () => {
    const { requests } = recordFetch(() => Response.json({ ...emptyPage, total: 40 }));
    const { result, rerender } = renderHook(() => useProductPage());
    await waitFor(() => expect(result.current.loading).toBe(false));
    act(() => result.current.setCurrentPage(3));
    await waitFor(() => expect(requests).toHaveLength(2));

    store.organizationChangeKey += 1;
    rerender();
    expect(result.current.currentPage).toBe(1);
    await waitFor(() => expect(requests).toHaveLength(3));
    expect(requests.map((r) => new URL(r.url, "http://x").searchParams.get("offset"))).toEqual([
      "0",
      "24",
      "0",
    ]);
  });

  it("reads nothing while disabled", async () => {
    const { requests } = recordFetch(() => Response.json(emptyPage));
    renderHook(() => useProductPage({ enabled: false }));
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(requests).toEqual([]);
  });
});
