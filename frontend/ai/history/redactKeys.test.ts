import { describe, expect, it } from "vitest";
import { redactKeys } from "./redactKeys";

const HIDDEN = "[kunci API disembunyikan]";

describe("redactKeys", () => {
  it.each([
    ["OpenAI project key", "pakai sk-proj-Ab12Cd34Ef56Gh78 ya", `pakai ${HIDDEN} ya`],
    ["OpenAI classic key", "sk-abcdefghijklmnopqrstuvwx", HIDDEN],
    ["Anthropic key", "kunci sk-ant-api03-AbCdEf_123456-xyz.", `kunci ${HIDDEN}.`],
    ["OpenRouter key", "(sk-or-v1-0123456789abcdef)", `(${HIDDEN})`],
    ["Google key", "AIzaSyA1234567890abcdefghijklmnopqrstu", HIDDEN],
    ["Groq key", "gsk_0123456789abcdefXYZ", HIDDEN],
    [
      "two keys on one line",
      "a sk-ant-aaaaaaaaaaaa b AIza" + "x".repeat(30),
      `a ${HIDDEN} b ${HIDDEN}`,
    ],
    ["OpenAI-style prefix too short", "sk-short12345", "sk-short12345"],
    ["Google prefix too short", "AIza" + "x".repeat(29), "AIza" + "x".repeat(29)],
    ["Groq prefix too short", "gsk_" + "x".repeat(15), "gsk_" + "x".repeat(15)],
    ["prefix inside a longer word", "task-abcdefghijklmnop", "task-abcdefghijklmnop"],
    ["labelled value", "api key: rahasia123", `api key: ${HIDDEN}`],
    ["labelled with underscore and quotes", 'API_KEY="nilai rahasia"', `API_KEY=${HIDDEN}`],
    ["labelled joined, single quotes", "apikey = 'abc'", `apikey = ${HIDDEN}`],
    ["authorization with bearer", "Authorization: Bearer tok-123", `Authorization: ${HIDDEN}`],
    ["label without a value separator", "api key saya hilang", "api key saya hilang"],
    ["ordinary text", "Omzet naik 10%", "Omzet naik 10%"],
  ])("%s", (_name, text, expected) => {
    expect(redactKeys(text)).toBe(expected);
  });

  it("hides the key in use whatever its shape, and a labelled key only once", () => {
    expect(redactKeys("kunci saya: xyz-custom-7 dan xyz-custom-7", " xyz-custom-7 ")).toBe(
      `kunci saya: ${HIDDEN} dan ${HIDDEN}`,
    );
    expect(redactKeys("api_key=sk-proj-Ab12Cd34Ef56Gh78")).toBe(`api_key=${HIDDEN}`);
  });
});
