import { afterEach, describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { clearBrowserActiveStore, setBrowserActiveStore } from "../organization/browserActiveStore";
import * as discounts from "./discounts";
import * as expenses from "./expenses";
import * as organizations from "./organizations";
import * as products from "./products";
import * as transactions from "./transactions";

afterEach(() => {
  clearBrowserActiveStore();
  leaveDesktopHost();
});

interface Case {
  name: string;
  call: () => Promise<unknown>;
  method: string;
  url: string;
  body?: unknown;
  /** Answer body on a failure status (default: a detail text), and the text to fail with. */
  failureBody?: string;
  failure: string;
}

const cases: Case[] = [
  {
    name: "fetchTransactions",
    call: () => transactions.fetchTransactions({ search: "  12 ", startDate: "2026-01-01" }),
    method: "GET",
    url: "/api/transactions?offset=0&limit=100&start_date=2026-01-01&search=12",
    failure: "Failed to fetch transactions",
  },
  {
    name: "fetchTransaction",
    call: () => transactions.fetchTransaction(-3),
    method: "GET",
    url: "/api/transactions/-3",
    failure: "Failed to fetch transaction",
  },
  {
    name: "createTransaction keeps the caller's key",
    call: () => transactions.createTransaction({ idempotency_key: "k-1", payment_method: "cash" }),
    method: "POST",
    url: "/api/transactions",
    body: { idempotency_key: "k-1", payment_method: "cash" },
    failureBody: '{"error":"Stok tidak cukup"}',
    failure: "Stok tidak cukup",
  },
  {
    name: "createTransaction fallback",
    call: () => transactions.createTransaction({ idempotency_key: "k-2" }),
    method: "POST",
    url: "/api/transactions",
    body: { idempotency_key: "k-2" },
    failureBody: '{"detail":"x"}',
    failure: "Pembayaran belum berhasil disimpan. Silakan coba kembali.",
  },
  {
    name: "updateTransaction",
    call: () => transactions.updateTransaction(5, { payment_method: "qris" }),
    method: "PATCH",
    url: "/api/transactions/5",
    body: { payment_method: "qris" },
    failure: "Perubahan transaksi belum berhasil disimpan.",
  },
  {
    name: "voidTransaction",
    call: () => transactions.voidTransaction(5, "Salah input"),
    method: "POST",
    url: "/api/transactions/5/void",
    body: { reason: "Salah input" },
    failure: "Gagal membatalkan transaksi",
  },
  {
    name: "fetchTransactionsPage",
    call: () => transactions.fetchTransactionsPage({ search: "   ", limit: 20 }),
    method: "GET",
    url: "/api/transactions/page?offset=0&limit=20",
    failure: "Data belum dapat dimuat. Silakan coba lagi.",
  },
  {
    name: "fetchDiscountByCode encodes the code",
    call: () => discounts.fetchDiscountByCode("HEMAT 10/%"),
    method: "GET",
    url: "/api/discounts/code/HEMAT%2010%2F%25",
    failure: "Failed to fetch discount by code",
  },
  {
    name: "createDiscount",
    call: () =>
      discounts.createDiscount({
        name: "Hemat",
        code: "HEMAT",
        type: "for_all_item",
        percentage: 10,
        product_id: null,
      }),
    method: "POST",
    url: "/api/discounts",
    body: { name: "Hemat", code: "HEMAT", type: "for_all_item", percentage: 10, product_id: null },
    failure: "Failed to create discount",
  },
  {
    name: "updateDiscount",
    call: () => discounts.updateDiscount(2, { percentage: 5 }),
    method: "PATCH",
    url: "/api/discounts/2",
    body: { percentage: 5 },
    failure: "Failed to update discount",
  },
  {
    name: "deleteDiscount",
    call: () => discounts.deleteDiscount(2),
    method: "DELETE",
    url: "/api/discounts/2",
    failure: "Failed to delete discount",
  },
  {
    name: "fetchDiscountsPage",
    call: () => discounts.fetchDiscountsPage({ offset: 20, limit: 20, search: " hemat " }),
    method: "GET",
    url: "/api/discounts/page?offset=20&limit=20&search=hemat",
    failure: "Data belum dapat dimuat. Silakan coba lagi.",
  },
  {
    name: "createExpense",
    call: () =>
      expenses.createExpense({
        amount: 50000,
        description: "Listrik",
        date: "2026-12-01T00:00:00.000Z",
        category: "tagihan",
        payment_method: "transfer",
      }),
    method: "POST",
    url: "/api/expenses",
    body: {
      amount: 50000,
      description: "Listrik",
      date: "2026-12-01T00:00:00.000Z",
      category: "tagihan",
      payment_method: "transfer",
    },
    failure: "Failed to create expense",
  },
  {
    name: "updateExpense",
    call: () => expenses.updateExpense(9, { amount: 1 }),
    method: "PATCH",
    url: "/api/expenses/9",
    body: { amount: 1 },
    failure: "Failed to update expense",
  },
  {
    name: "deleteExpense",
    call: () => expenses.deleteExpense(9),
    method: "DELETE",
    url: "/api/expenses/9",
    failure: "Failed to delete expense",
  },
  {
    name: "fetchExpensesPage",
    call: () => expenses.fetchExpensesPage({ startDate: "2026-12-01", endDate: "2026-12-31" }),
    method: "GET",
    url: "/api/expenses/page?offset=0&limit=30&start_date=2026-12-01&end_date=2026-12-31",
    failure: "Data belum dapat dimuat. Silakan coba lagi.",
  },
  {
    name: "fetchProduct",
    call: () => products.fetchProduct(4),
    method: "GET",
    url: "/api/products/4",
    failure: "Failed to fetch product",
  },
  {
    name: "createProduct",
    call: () =>
      products.createProduct({
        name: "Kopi",
        price: 5000,
        cogs: 3000,
        description: null,
        stock: 10,
        bundle_quantity: null,
        bundle_price: null,
      }),
    method: "POST",
    url: "/api/products",
    body: {
      name: "Kopi",
      price: 5000,
      cogs: 3000,
      description: null,
      stock: 10,
      bundle_quantity: null,
      bundle_price: null,
    },
    failure: "Failed to create product",
  },
  {
    name: "updateProduct reads the error text",
    call: () => products.updateProduct(4, { price: 6000 }),
    method: "PATCH",
    url: "/api/products/4",
    body: { price: 6000 },
    failureBody: '{"detail":"Harga tidak valid"}',
    failure: "Harga tidak valid",
  },
  {
    name: "updateProduct fallback",
    call: () => products.updateProduct(4, { price: 6000 }),
    method: "PATCH",
    url: "/api/products/4",
    body: { price: 6000 },
    failureBody: "",
    failure: "Failed to update product",
  },
  {
    name: "deleteProduct",
    call: () => products.deleteProduct(4),
    method: "DELETE",
    url: "/api/products/4",
    failure: "Failed to delete product",
  },
  {
    name: "fetchProductsPage",
    call: () => products.fetchProductsPage({ view: "selector", productId: 4, limit: 12 }),
    method: "GET",
    url: "/api/products/page?offset=0&limit=12&view=selector&product_id=4",
    failure: "Data belum dapat dimuat. Silakan coba lagi.",
  },
  {
    name: "fetchOrganizations",
    call: () => organizations.fetchOrganizations(0, 100),
    method: "GET",
    url: "/api/organizations?offset=0&limit=100",
    failure: "Failed to fetch organizations",
  },
  {
    name: "fetchActiveOrganizationId",
    call: () => organizations.fetchActiveOrganizationId(),
    method: "GET",
    url: "/api/organizations/active",
    failure: "Failed to fetch active organization",
  },
  {
    name: "setActiveOrganization",
    call: () => organizations.setActiveOrganization(null),
    method: "PATCH",
    url: "/api/organizations/active",
    body: { organizationId: null },
    failureBody: '{"message":"Bukan anggota toko"}',
    failure: "Bukan anggota toko",
  },
  {
    name: "fetchOrganization",
    call: () => organizations.fetchOrganization("a/b"),
    method: "GET",
    url: "/api/organizations/a%2Fb",
    failure: "Failed to fetch organization",
  },
  {
    name: "createOrganization",
    call: () => organizations.createOrganization({ name: "Toko Maju", metadata: "Sembako" }),
    method: "POST",
    url: "/api/organizations",
    body: { name: "Toko Maju", metadata: "Sembako" },
    failure: "Failed to create organization",
  },
  {
    name: "updateOrganization",
    call: () => organizations.updateOrganization("o1", { name: "Baru" }),
    method: "PATCH",
    url: "/api/organizations/o1",
    body: { name: "Baru" },
    failure: "Failed to update organization",
  },
  {
    name: "deleteOrganization",
    call: () => organizations.deleteOrganization("o1"),
    method: "DELETE",
    url: "/api/organizations/o1",
    failure: "Failed to delete organization",
  },
  {
    name: "fetchOrganizationMembers",
    call: () => organizations.fetchOrganizationMembers("o1"),
    method: "GET",
    url: "/api/organizations/o1/members",
    failure: "Failed to fetch organization members",
  },
  {
    name: "addOrganizationMember",
    call: () => organizations.addOrganizationMember("o1", { email: "a@b.id", role: "user" }),
    method: "POST",
    url: "/api/organizations/o1/members",
    body: { email: "a@b.id", role: "user" },
    failure: "Gagal menambah anggota toko",
  },
  {
    name: "updateOrganizationMember",
    call: () => organizations.updateOrganizationMember("o1", "m1", { role: "admin" }),
    method: "PATCH",
    url: "/api/organizations/o1/members/m1",
    body: { role: "admin" },
    failure: "Failed to update organization member",
  },
  {
    name: "removeOrganizationMember",
    call: () => organizations.removeOrganizationMember("o1", "m1"),
    method: "DELETE",
    url: "/api/organizations/o1/members/m1",
    failure: "Failed to remove organization member",
  },
];

describe("service operations", () => {
  it.each(cases)("$name sends its request", async ({ call, method, url, body }) => {
    setBrowserActiveStore("org-7");
    const { requests } = recordFetch(() => Response.json({ organizationId: "o1" }));
    await call();
    expect(requests).toHaveLength(1);
    const [sent] = requests;
    expect({ method: sent?.method, url: sent?.url, body: sent?.body }).toEqual({
      method,
      url,
      body,
    });
    expect(sent?.headers).toMatchObject({
      accept: "application/json",
      "x-tavelo-organization": "org-7",
      ...(body === undefined ? {} : { "content-type": "application/json" }),
    });
  });

  it.each(cases)("$name fails with its text", async ({ call, failureBody, failure }) => {
    // A detail text in the body must not replace an operation's fixed text.
    const answer = failureBody ?? '{"detail":"Teks layanan"}';
    recordFetch(() => new Response(answer, { status: 400 }));
    await expect(call()).rejects.toThrow(failure);
  });

  it.each([
    ["fetchTransactions", (signal: AbortSignal) => transactions.fetchTransactions({ signal })],
    [
      "fetchTransactionsPage",
      (signal: AbortSignal) => transactions.fetchTransactionsPage({ signal }),
    ],
    ["fetchProductsPage", (signal: AbortSignal) => products.fetchProductsPage({ signal })],
  ])("%s with an aborted signal fails before building headers", async (_name, call) => {
    // Inside the host without a token, building headers would fail with the session text.
    enterDesktopHost();
    const controller = new AbortController();
    controller.abort();
    const { requests } = recordFetch();
    await expect(call(controller.signal)).rejects.toMatchObject({ name: "AbortError" });
    expect(requests).toEqual([]);
  });

  it("createTransaction adds a fresh idempotency key", async () => {
    const { requests } = recordFetch(() => Response.json({ id: 1 }));
    await transactions.createTransaction({ payment_method: "cash" });
    await transactions.createTransaction({ payment_method: "cash" });
    const keys = requests.map((r) => (r.body as { idempotency_key: string }).idempotency_key);
    expect(keys[0]).toMatch(/^[0-9a-f-]{36}$/);
    expect(keys[0]).not.toBe(keys[1]);
  });

  it("fetchActiveOrganizationId returns the body's organizationId", async () => {
    recordFetch(() => Response.json({ organizationId: "o9" }));
    expect(await organizations.fetchActiveOrganizationId()).toBe("o9");
  });
});
