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

describe("apiFetch", () => {
  it("inside the host without an offline routing is a plain fetch", async () => {
    vi.stubEnv("VITE_TAVELO_API_BASE", API);
    enterDesktopHost();
    setBrowserActiveStore("org-1");
    const { requests } = recordFetch();
    await apiFetch(`${API}/products/page?offset=0&limit=20`, {
      headers: { accept: "application/json" },
    });
    expect(requests[0]?.headers).toEqual({ accept: "application/json" });
  });

  it("in a browser never uses the offline routing", async () => {
    const routed: string[] = [];
    setRequestRouter(async (url) => {
      routed.push(url);
      return Response.json({});
    });
    const { requests } = recordFetch();
    await apiFetch("/api/products");
    expect(routed).toEqual([]);
    expect(requests.map((request) => request.url)).toEqual(["/api/products"]);
  });

  it("leaves the request to the offline routing once one is installed", async () => {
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
