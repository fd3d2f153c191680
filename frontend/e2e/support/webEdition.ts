import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { launchBrowser } from "./browser";
import { startService, type RunningService, type ServiceOptions } from "./service";

/**
 * One service and one browser for a test file. Every openPage call gets its own browser
 * context (own cookies and storage), so tests do not share a signed-in session.
 */
export interface WebEdition {
  readonly service: RunningService;
  readonly browser: Browser;
  openPage(path?: string): Promise<Page>;
}

export function setUpWebEdition(options: ServiceOptions = {}): WebEdition {
  let service: RunningService | undefined;
  let browser: Browser | undefined;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    service = await startService(options);
    browser = await launchBrowser();
  });

  afterAll(async () => {
    await Promise.allSettled(contexts.map((context) => context.close()));
    await browser?.close();
    await service?.stop();
  });

  const started = <T>(value: T | undefined): T => {
    if (value === undefined) throw new Error("The web edition has not started");
    return value;
  };

  return {
    get service() {
      return started(service);
    },
    get browser() {
      return started(browser);
    },
    async openPage(path = "/") {
      const context = await started(browser).newContext({ baseURL: started(service).webOrigin });
      contexts.push(context);
      const page = await context.newPage();
      await page.goto(path);
      return page;
    },
  };
}
