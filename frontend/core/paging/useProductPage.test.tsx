import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { useProductPage } from "./useProductPage";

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

  it("reads nothing while disabled", async () => {
    const { requests } = recordFetch(() => Response.json(emptyPage));
    renderHook(() => useProductPage({ enabled: false }));
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(requests).toEqual([]);
  });
});
