import { afterEach, describe, expect, it, vi } from "vitest";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { apiUrl } from "./apiUrl";

afterEach(leaveDesktopHost);

describe("apiUrl", () => {
  it.each([
    [
      "browser ignores the API base",
      false,
      "http://api.example:9000",
      "/products/page",
      "/api/products/page",
    ],
    [
      "host uses the API base",
      true,
      "http://127.0.0.1:8780",
      "/products",
      "http://127.0.0.1:8780/products",
    ],
    [
      "host drops trailing slashes",
      true,
      "https://api.example///",
      "/summary",
      "https://api.example/summary",
    ],
    ["host root", true, "http://127.0.0.1:8780", "/", "http://127.0.0.1:8780/"],
  ])("%s", (_name, native, apiBase, path, expected) => {
    if (native) enterDesktopHost();
    vi.stubEnv("VITE_TAVELO_API_BASE", apiBase);
    expect(apiUrl(path)).toBe(expected);
  });

  it("inside the host, an empty API base fails with the setting's name", () => {
    enterDesktopHost();
    vi.stubEnv("VITE_TAVELO_API_BASE", "");
    expect(() => apiUrl("/products")).toThrow("VITE_TAVELO_API_BASE belum diatur");
  });

  it("in a browser an empty API base does not matter", () => {
    vi.stubEnv("VITE_TAVELO_API_BASE", "");
    expect(apiUrl("/products")).toBe("/api/products");
  });
});
