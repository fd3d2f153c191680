import { describe, expect, it } from "vitest";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();

describe("web edition start", () => {
  it("loads the client from the service in the browser setting and reaches the API", async () => {
    const page = await web.openPage("/");
    await page.locator("#root > *").first().waitFor();
    const seen = await page.evaluate(async () => ({
      bridge: "__TAVELO__" in window,
      internals: "__TAVELO_INTERNALS__" in window,
      nativeMarker: "__TAVELO_NATIVE__" in window,
      userAgent: navigator.userAgent.includes("TaveloDesktop/"),
      greeting: (await (await fetch("/api/")).json()) as unknown,
    }));
    expect(seen).toEqual({
      bridge: false,
      internals: false,
      nativeMarker: false,
      userAgent: false,
      greeting: { message: "Vorsel API" },
    });
  });

  it("serves the entry document for any route, with its start-up script first", async () => {
    const page = await web.openPage("/kasir");
    const served = await page.evaluate(async () => {
      const html = await (await fetch("/ringkasan")).text();
      const doc = new DOMParser().parseFromString(html, "text/html");
      const root = doc.documentElement;
      const icon = doc.querySelector<HTMLLinkElement>("link[rel=icon]");
      const firstScript = doc.head.querySelector("script");
      return {
        lang: root.lang,
        className: root.className,
        theme: root.dataset.theme,
        title: doc.title,
        icon: [icon?.getAttribute("href"), icon?.getAttribute("type")],
        viewport: doc.querySelector<HTMLMetaElement>("meta[name=viewport]")?.content,
        startUpScriptFirst:
          firstScript !== null &&
          !firstScript.src &&
          firstScript.textContent?.includes("TaveloAndroidInsets") === true,
        moduleScript: /^\/assets\/index-[A-Za-z0-9_-]{8}\.js$/.test(
          doc.querySelector<HTMLScriptElement>("script[type=module]")?.getAttribute("src") ?? "",
        ),
        emptyRoot: doc.getElementById("root")?.childElementCount,
      };
    });
    expect(served).toEqual({
      lang: "en",
      className: "light",
      theme: "light",
      title: "tavelo",
      icon: ["/tavelo-icon.svg", "image/svg+xml"],
      viewport:
        "width=device-width, initial-scale=1, viewport-fit=cover, interactive-widget=resizes-content",
      startUpScriptFirst: true,
      moduleScript: true,
      emptyRoot: 0,
    });

    const layout = await page.evaluate(() => ({
      bodyOverflow: getComputedStyle(document.body).overflow,
      rootHeight: document.getElementById("root")?.getBoundingClientRect().height,
      viewHeight: window.innerHeight,
    }));
    expect(layout).toEqual({
      bodyOverflow: "hidden",
      rootHeight: layout.viewHeight,
      viewHeight: layout.viewHeight,
    });
    const icon = await page.request.get("/tavelo-icon.svg");
    expect(icon.headers()["content-type"]).toContain("image/svg+xml");
  });

  it("talks to the Android insets bridge when one is present", async () => {
    const context = await web.browser.newContext({ baseURL: web.service.webOrigin });
    await context.addInitScript(() => {
      const calls: boolean[] = [];
      Object.assign(window, {
        statusBarCalls: calls,
        TaveloAndroidInsets: {
          getSafeAreaTopInsetCssPx: () => 24,
          getSafeAreaBottomInsetCssPx: () => 0,
          setLightStatusBarIcons: (light: boolean) => calls.push(light),
        },
      });
    });
    const page = await context.newPage();
    await page.goto("/login");
    const statusBarCalls = () =>
      page.evaluate(() => [...(window as unknown as { statusBarCalls: boolean[] }).statusBarCalls]);
    const startCalls = await statusBarCalls();
    await page.evaluate(() => {
      document.documentElement.classList.replace("light", "dark");
      document.documentElement.setAttribute("data-theme", "dark");
    });
    await expect.poll(async () => (await statusBarCalls()).at(-1)).toBe(false);
    const insets = await page.evaluate(() => [
      document.documentElement.style.getPropertyValue("--android-safe-area-inset-top"),
      document.documentElement.style.getPropertyValue("--android-safe-area-inset-bottom"),
    ]);
    await context.close();
    expect(startCalls[0]).toBe(true);
    // A bottom inset of 0 is not written.
    expect(insets).toEqual(["24px", ""]);
  });
});
