import type { Response } from "playwright-core";
import { describe, expect, it } from "vitest";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();

// The offline layer belongs to the desktop host: a browser sells straight to the service and
// keeps no store data on the device.
describe("web edition without the offline layer", { timeout: 120_000 }, () => {
  it("sends a sale to the service, keeps no device snapshot and offers no synchronisation", async () => {
    const context = await newContext(web.browser, web.service.webOrigin);
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, newAccount("web"));
    const storeId = await createStoreDirectly(page, "Toko Web");
    const product = await page.request.post("/api/products", {
      data: { name: "Kopi Tubruk", price: 7000, cogs: 3000, stock: 5 },
      headers: { "X-Tavelo-Organization": storeId },
    });
    expect(product.ok()).toBe(true);

    const sales: Response[] = [];
    page.on("response", (response) => {
      const { pathname } = new URL(response.url());
      if (response.request().method() === "POST" && pathname === "/api/transactions") {
        sales.push(response);
      }
    });
    await page.goto("/kasir");
    await page.getByRole("button", { name: /^Kopi Tubruk/ }).click();
    await page.getByRole("button", { name: "Proses Pembayaran", exact: true }).click();
    const done = page.getByRole("dialog", { name: "Pembayaran Berhasil" });
    const text = await done.getByText(/^Transaksi #\d+ telah tersimpan\.$/).innerText();

    expect(sales).toHaveLength(1);
    const [sale] = sales;
    if (!sale) throw new Error("no sale reached the service");
    expect(sale.status()).toBe(201);
    expect(sale.headers()["x-tavelo-local"]).toBeUndefined();
    const stored = (await sale.json()) as { id: number; total_amount: number };
    expect(text).toBe(`Transaksi #${stored.id} telah tersimpan.`);
    expect(stored.total_amount).toBe(7000);

    const databases = await page.evaluate(async () =>
      (await indexedDB.databases()).map((database) => database.name),
    );
    expect(databases).not.toContain("tavelo.offline.v1");

    await page.goto("/pengaturan");
    await page.getByRole("tab", { name: "Printer" }).waitFor();
    expect(await page.getByRole("tab", { name: "Sinkronisasi" }).count()).toBe(0);
    await context.close();
  });
});
