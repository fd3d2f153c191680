import { afterEach, describe, expect, it, vi } from "vitest";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { recordFetch } from "../../test/fetchRecorder";
import { clearBrowserActiveStore, setBrowserActiveStore } from "../organization/browserActiveStore";
import { apiFetch, setRequestRouter } from "./apiFetch";

const API = "http://127.0.0.1:8780";

afterEach(() => {
  leaveDesktopHost();
  clearBrowserActiveStore();
  setRequestRouter(null);
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
});

describe("apiFetch inside the host without an offline routing", () => {
  it.each<[string, string, string | null, string | undefined]>([
    ["a product page", `${API}/products/page?offset=0&limit=20`, "org-1", "org-1"],
    ["a sale", `${API}/transactions`, "org-1", "org-1"],
    ["a stock correction", `${API}/inventory/adjustments`, "org-1", "org-1"],
    ["the summary", `${API}/summary?start_date=2026-12-01`, "org-1", "org-1"],
    ["the store list", `${API}/organizations`, "org-1", undefined],
    ["the signed-in user", `${API}/users/me`, "org-1", undefined],
    ["a path that only starts like one", `${API}/productsx`, "org-1", undefined],
    ["another origin", "http://elsewhere.test/products", "org-1", undefined],
    ["no active store", `${API}/products`, null, undefined],
  ])("%s", async (_name, url, store, expected) => {
    vi.stubEnv("VITE_TAVELO_API_BASE", API);
    enterDesktopHost();
    setBrowserActiveStore(store);
    const { requests } = recordFetch();
    await apiFetch(url, { headers: { accept: "application/json" } });
    expect(requests[0]?.headers["x-tavelo-organization"]).toBe(expected);
    expect(requests[0]?.headers.accept).toBe("application/json");
  });

  it("leaves the header to the offline routing once one is installed", async () => {
    vi.stubEnv("VITE_TAVELO_API_BASE", API);
    enterDesktopHost();
    setBrowserActiveStore("org-1");
    const seen: RequestInit[] = [];
    setRequestRouter(async (_url, init) => {
      seen.push(init);
      return Response.json({});
    });
    const { requests } = recordFetch();
    await apiFetch(`${API}/products`, { headers: { accept: "application/json" } });
    expect(requests).toHaveLength(0);
    expect(seen[0]?.headers).toEqual({ accept: "application/json" });
  });
});
