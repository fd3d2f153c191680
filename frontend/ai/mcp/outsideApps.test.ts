import { afterEach, describe, expect, it, vi } from "vitest";
import { appOfConnection, cursorInstallLink, launchLink, mcpServerUrl } from "./outsideApps";

describe("appOfConnection", () => {
  it.each<[string, string | null]>([
    ["Claude", "Claude"],
    ["claude.ai connector", "Claude"],
    ["Anthropic Desktop", "Claude"],
    ["ChatGPT via Anthropic bridge", "ChatGPT / Codex"],
    ["OpenAI Codex", "ChatGPT / Codex"],
    ["codex-cli", "ChatGPT / Codex"],
    ["Cursor", "Cursor"],
    ["CURSOR editor", "Cursor"],
    ["cursorless", null],
    ["MyCursorApp", null],
    ["Claudette", null],
    ["", null],
  ])("%s belongs to %s", (name, expected) => {
    expect(appOfConnection(name)).toBe(expected);
  });
});

describe("launch links", () => {
  afterEach(() => vi.unstubAllEnvs());

  it("serves the MCP endpoint of the API base without its trailing slashes", () => {
    vi.stubEnv("VITE_TAVELO_API_BASE", "https://api.tavelo.id//");
    expect(mcpServerUrl()).toBe("https://api.tavelo.id/mcp");
  });

  it("hands Cursor the server in a Base64 configuration", () => {
    // btoa('{"url":"https://api.tavelo.id/mcp"}')
    expect(cursorInstallLink("https://api.tavelo.id/mcp")).toBe(
      "cursor://anysphere.cursor-deeplink/mcp/install?name=tavelo&config=" +
        "eyJ1cmwiOiJodHRwczovL2FwaS50YXZlbG8uaWQvbWNwIn0%3D",
    );
  });

  it("takes the vendors' pages from the build settings", () => {
    vi.stubEnv("VITE_TAVELO_CHATGPT_PLUGINS_URL", "https://chat.example/plugins");
    vi.stubEnv("VITE_TAVELO_CLAUDE_CONNECTORS_URL", "https://claude.example/connectors");
    expect(launchLink("ChatGPT / Codex", "x")).toBe("https://chat.example/plugins");
    expect(launchLink("Claude", "x")).toBe("https://claude.example/connectors");
  });
});
