import { describe, expect, it } from "vitest";
import { initialSettings, isChatReady, isValidBaseUrl } from "./providers";

describe("the provider's base URL", () => {
  it.each([
    ["https://api.openai.com/v1", true],
    ["  https://api.openai.com/v1  ", true],
    ["https://127.0.0.1:8443/v1", true],
    ["http://api.openai.com/v1", false],
    ["api.openai.com/v1", false],
    ["", false],
    ["   ", false],
    ["https://user:pass@api.openai.com/v1", false],
    ["https://user@api.openai.com/v1", false],
    ["https://api.openai.com/v1?key=1", false],
    ["https://api.openai.com/v1?", false],
    ["https://api.openai.com/v1#top", false],
    ["https://api.openai.com/v1#", false],
    ["ftp://api.openai.com/v1", false],
  ])("%j is valid: %s", (text, valid) => {
    expect(isValidBaseUrl(text)).toBe(valid);
  });

  it("makes the chat ready only with a valid base URL, a model and a key", () => {
    const settings = { ...initialSettings("openai"), apiKey: "sk-test" };
    expect(isChatReady(settings)).toBe(true);
    expect(isChatReady({ ...settings, baseUrl: "http://api.openai.com/v1" })).toBe(false);
    expect(isChatReady({ ...settings, apiKey: "  " })).toBe(false);
    expect(isChatReady({ ...settings, model: "" })).toBe(false);
  });
});
