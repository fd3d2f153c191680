import { describe, expect, it } from "vitest";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();

describe("web edition start", () => {
  it("loads the client from the service, in the browser setting, and reaches the API", async () => {
    const page = await web.openPage("/");
    await expect.poll(() => page.textContent("[data-testid=setting]")).toBe("Berjalan di browser");
    await expect
      .poll(() => page.textContent("[data-testid=service-status]"))
      .toBe("Layanan terhubung: Vorsel API");

    const greeting = await page.evaluate(async () => (await fetch("/api/")).json());
    expect(greeting).toEqual({ message: "Vorsel API" });
    const markers = await page.evaluate(() => ({
      bridge: "__TAVELO__" in window,
      internals: "__TAVELO_INTERNALS__" in window,
      userAgent: navigator.userAgent.includes("TaveloDesktop/"),
    }));
    expect(markers).toEqual({ bridge: false, internals: false, userAgent: false });
  });

  it("serves the entry document with its theme, title, icon and full-height root", async () => {
    const page = await web.openPage("/kasir");
    const entry = await page.evaluate(() => {
      const root = document.documentElement;
      const icon = document.querySelector<HTMLLinkElement>("link[rel=icon]");
      return {
        lang: root.lang,
        className: root.className,
        theme: root.dataset.theme,
        title: document.title,
        icon: [icon?.getAttribute("href"), icon?.type],
        bodyOverflow: getComputedStyle(document.body).overflow,
        rootHeight: document.getElementById("root")?.getBoundingClientRect().height,
        viewHeight: window.innerHeight,
      };
    });
    expect(entry).toEqual({
      lang: "en",
      className: "light",
      theme: "light",
      title: "tavelo",
      icon: ["/tavelo-icon.svg", "image/svg+xml"],
      bodyOverflow: "hidden",
      rootHeight: entry.viewHeight,
      viewHeight: entry.viewHeight,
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
    await page.goto("/");
    await page.evaluate(() => document.documentElement.classList.replace("light", "dark"));
    await page.evaluate(() => document.documentElement.setAttribute("data-theme", "dark"));
    const seen = await page.evaluate(() => ({
      top: document.documentElement.style.getPropertyValue("--android-safe-area-inset-top"),
      bottom: document.documentElement.style.getPropertyValue("--android-safe-area-inset-bottom"),
      calls: (window as unknown as { statusBarCalls: boolean[] }).statusBarCalls,
    }));
    await context.close();
    // Start (light), class change (data-theme still "light"), then data-theme "dark".
    expect(seen).toEqual({ top: "24px", bottom: "", calls: [true, true, false] });
  });
});
