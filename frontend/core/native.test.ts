import { afterEach, describe, expect, it, vi } from "vitest";
import { appVersion, currentDeepLinks, invoke, onDeepLink, openUrl } from "./native";

interface BridgeWindow {
  __TAVELO__?: unknown;
}

/** Installs a bridge like the host's: commands answer from a table, others reject with text. */
function installBridge(answers: Record<string, unknown>) {
  const handlers = new Map<string, (payload: unknown) => void>();
  const bridge = {
    invoke: vi.fn(async (command: string) => {
      if (command in answers) return answers[command];
      throw `command ${command} not allowed`;
    }),
    listen: vi.fn(async (event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    }),
  };
  (window as unknown as BridgeWindow).__TAVELO__ = bridge;
  return { bridge, emit: (event: string, payload: unknown) => handlers.get(event)?.(payload) };
}

afterEach(() => {
  delete (window as unknown as BridgeWindow).__TAVELO__;
});

describe("host bridge calls", () => {
  it.each([
    ["app version", () => appVersion(), "app:version", undefined, "9.8.7"],
    ["deep links at start", () => currentDeepLinks(), "deep_link:get_current", undefined, null],
    [
      "open a URL",
      () => openUrl("https://x.id/a"),
      "opener:open_url",
      { url: "https://x.id/a" },
      undefined,
    ],
  ])("%s", async (_name, call, command, args, expected) => {
    const { bridge } = installBridge({
      "app:version": "9.8.7",
      "deep_link:get_current": null,
      "opener:open_url": null,
    });
    expect(await call()).toEqual(expected);
    expect(bridge.invoke).toHaveBeenCalledWith(command, args);
  });

  it("a refusal arrives as an Error carrying the host's text", async () => {
    installBridge({});
    await expect(invoke("print_thermal", { printerId: "/dev/rfcomm0" })).rejects.toThrow(
      "command print_thermal not allowed",
    );
  });

  it("outside the host there is no bridge to call", async () => {
    await expect(appVersion()).rejects.toThrow("Native bridge is not available");
  });

  it("deep links arriving later reach the handler until unsubscribed", async () => {
    const { emit } = installBridge({});
    const seen: string[][] = [];
    const stop = await onDeepLink((urls) => seen.push(urls));
    emit("deep-link://new-url", ["tavelo://oauth/callback?token=t&state=s"]);
    stop();
    emit("deep-link://new-url", ["tavelo://late"]);
    expect(seen).toEqual([["tavelo://oauth/callback?token=t&state=s"]]);
  });
});
