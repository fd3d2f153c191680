import { describe, expect, it } from "vitest";
import { RETURN_TO_KEY, returnPath } from "./returnPath";

describe("returnPath", () => {
  it.each<[string, string | null, string]>([
    ["nothing remembered", null, "/ringkasan"],
    ["the approval page", "/ai-connect/authorize?ticket=abc", "/ai-connect/authorize?ticket=abc"],
    ["the approval page without a ticket", "/ai-connect/authorize", "/ringkasan"],
    ["another page", "/transaksi", "/ringkasan"],
    ["another site", "https://evil.example/ai-connect/authorize?ticket=abc", "/ringkasan"],
  ])("%s", (_name, stored, expected) => {
    if (stored !== null) window.sessionStorage.setItem(RETURN_TO_KEY, stored);
    expect(returnPath()).toBe(expected);
    expect(window.sessionStorage.getItem(RETURN_TO_KEY)).toBeNull();
  });
});
