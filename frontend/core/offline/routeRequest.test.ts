import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordFetch, type RecordedRequest } from "../../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { openDevice, readSnapshot, STORE } from "../../test/offlineDevice";
import { shopRows } from "../../test/offlineShop";
import { closeOfflineAccount } from "./account";
import { probeConnection } from "./connection";
import { offlineStatus, setConnected } from "./offlineStatus";
import { routeRequest } from "./routeRequest";

const API = "http://127.0.0.1:8780";
const NEEDS_ONLINE =
  "Tindakan ini membutuhkan koneksi online. Data antrean perlu disinkronkan terlebih dahulu.";

type Responder = (request: RecordedRequest) => Response;
const serviceRow: Responder = (request) => {
  const path = new URL(request.url).pathname;
  if (path === "/products/3") return Response.json({ ...shopRows().products[2], stock: 9 });
  if (path === "/transactions/100")
    return Response.json({ ...shopRows().transactions[0], voided_at: "2026-12-09T00:00:00Z" });
  return Response.json({ path });
};

function send(path: string, method = "GET", body?: object, signal?: AbortSignal) {
  return routeRequest(`${API}${path}`, {
    method,
    headers: { accept: "application/json" },
    ...(body ? { body: JSON.stringify(body) } : {}),
    ...(signal ? { signal } : {}),
  });
}

const pendingSale = { items: [{ product_id: 5, quantity: 1 }], idempotency_key: "k1" };

beforeEach(async () => {
  vi.stubEnv("VITE_TAVELO_API_BASE", API);
  enterDesktopHost();
  await openDevice(shopRows());
});

afterEach(() => {
  leaveDesktopHost();
  closeOfflineAccount();
});

interface Case {
  name: string;
  online: boolean;
  ready?: boolean;
  pending?: boolean;
  method?: string;
  path: string;
  body?: object;
  /** "network" with the store header it carries, "local" with the status, or a failure text. */
  expect: { network: string | null } | { local: number } | { fails: string };
}

describe("where a request goes", () => {
  it.each<Case>([
    {
      name: "a page online with a pending change",
      online: true,
      pending: true,
      path: "/products/page",
      expect: { local: 200 },
    },
    {
      name: "the store list online with a pending change",
      online: true,
      pending: true,
      path: "/organizations",
      expect: { network: null },
    },
    {
      name: "a page online with nothing pending",
      online: true,
      path: "/products/page?offset=0&limit=20",
      expect: { network: STORE },
    },
    {
      name: "the summary online",
      online: true,
      path: "/summary?start_date=2026-12-01",
      expect: { network: STORE },
    },
    {
      name: "a stock history online",
      online: true,
      path: "/inventory/movements?product_id=1",
      expect: { network: STORE },
    },
    {
      name: "a path that only starts like a resource",
      online: true,
      path: "/productsx",
      expect: { network: null },
    },
    {
      name: "the summary with a pending change",
      online: true,
      pending: true,
      path: "/summary",
      expect: { local: 200 },
    },
    {
      name: "a new expense online",
      online: true,
      method: "POST",
      path: "/expenses",
      body: { amount: 5000 },
      expect: { local: 201 },
    },
    {
      name: "a new expense offline",
      online: false,
      method: "POST",
      path: "/expenses/",
      body: { amount: 5000 },
      expect: { local: 201 },
    },
    {
      name: "a change to a row created offline",
      online: false,
      method: "PATCH",
      path: "/products/-1",
      body: { price: 1 },
      expect: { fails: "Data belum tersedia offline." },
    },
    {
      name: "a new expense before the first download",
      online: true,
      ready: false,
      method: "POST",
      path: "/expenses",
      body: { amount: 1 },
      expect: { network: STORE },
    },
    {
      name: "a new expense offline before the first download",
      online: false,
      ready: false,
      method: "POST",
      path: "/expenses",
      body: { amount: 1 },
      expect: { fails: NEEDS_ONLINE },
    },
    {
      name: "a page offline before the first download",
      online: false,
      ready: false,
      path: "/products/page",
      expect: {
        fails: "Data belum diunduh untuk akses offline. Hubungkan internet lalu unduh data.",
      },
    },
    {
      name: "deleting a product with a photo offline",
      online: false,
      method: "DELETE",
      path: "/products/2",
      expect: { fails: NEEDS_ONLINE },
    },
    {
      name: "deleting a product with a photo online",
      online: true,
      method: "DELETE",
      path: "/products/2",
      expect: { network: STORE },
    },
    {
      name: "a void offline",
      online: false,
      method: "POST",
      path: "/transactions/100/void",
      body: { reason: "x" },
      expect: { fails: NEEDS_ONLINE },
    },
    {
      name: "a void online",
      online: true,
      method: "POST",
      path: "/transactions/100/void",
      body: { reason: "x" },
      expect: { network: STORE },
    },
    {
      name: "a transaction edit offline",
      online: false,
      method: "PATCH",
      path: "/transactions/100",
      body: {},
      expect: { fails: "Edit transaksi membutuhkan koneksi online tanpa antrean lokal." },
    },
    {
      name: "a transaction edit with a pending change",
      online: true,
      pending: true,
      method: "PATCH",
      path: "/transactions/100",
      body: {},
      expect: { fails: "Edit transaksi membutuhkan koneksi online tanpa antrean lokal." },
    },
    {
      name: "a stock count online",
      online: true,
      method: "POST",
      path: "/inventory/adjustments",
      body: { product_id: 4, new_stock: 8, reason: "hitung" },
      expect: { local: 200 },
    },
    {
      name: "a variation's stock count offline",
      online: false,
      method: "POST",
      path: "/inventory/adjustments",
      body: { product_id: 3, product_variation_id: 31, new_stock: 1, reason: "x" },
      expect: { fails: "Penyesuaian variasi membutuhkan koneksi online tanpa antrean lokal." },
    },
    {
      name: "a variation's stock count online",
      online: true,
      method: "POST",
      path: "/inventory/adjustments",
      body: { product_id: 3, product_variation_id: 31, new_stock: 1, reason: "x" },
      expect: { network: STORE },
    },
    {
      name: "a page query beyond the limits offline",
      online: false,
      path: "/products/page?limit=500",
      expect: { local: 400 },
    },
    {
      name: "an unknown row offline",
      online: false,
      path: "/discounts/99",
      expect: { local: 404 },
    },
    {
      name: "the summary offline with an upside-down period",
      online: false,
      path: "/summary?start_date=2026-12-05&end_date=2026-12-01",
      expect: { fails: "Rentang tanggal tidak valid." },
    },
    {
      name: "a page never opened online",
      online: false,
      path: "/inventory/movements?product_id=4",
      expect: { fails: "Halaman ini belum tersedia offline. Buka saat online terlebih dahulu." },
    },
  ])("$name", async (c) => {
    if (c.ready === false) await openDevice(null);
    if (c.pending)
      await routeRequest(`${API}/transactions`, {
        method: "POST",
        body: JSON.stringify(pendingSale),
      });
    setConnected(c.online);
    const { requests } = recordFetch(serviceRow);
    const answer = send(c.path, c.method, c.body);
    if ("fails" in c.expect) {
      await expect(answer).rejects.toThrow(c.expect.fails);
      expect(requests).toEqual([]);
      return;
    }
    const response = await answer;
    if ("local" in c.expect) {
      expect(response.status).toBe(c.expect.local);
      expect(response.headers.get("X-Tavelo-Local")).toBe("1");
      expect(requests).toEqual([]);
      return;
    }
    expect(response.headers.get("X-Tavelo-Local")).toBeNull();
    expect(requests[0]?.url).toBe(`${API}${c.path}`);
    expect(requests[0]?.headers["x-tavelo-organization"]).toBe(c.expect.network ?? undefined);
  });

  it("goes to the network untouched while no account is open", async () => {
    closeOfflineAccount();
    const { requests } = recordFetch();
    await send("/products/page");
    expect(requests[0]?.headers).toEqual({ accept: "application/json" });
  });
});

describe("answers on the device", () => {
  it("keeps answers of other pages and gives them back offline", async () => {
    setConnected(true);
    recordFetch(() => Response.json([{ id: 1, reason: "hitung" }]));
    await send("/inventory/movements?product_id=4");
    setConnected(false);
    const response = await send("/inventory/movements?product_id=4");
    expect(await response.json()).toEqual([{ id: 1, reason: "hitung" }]);
    await expect(send("/inventory/movements?product_id=5")).rejects.toThrow(
      "Halaman ini belum tersedia offline.",
    );
  });

  it("answers a GET locally when the network fails mid-request and notes the lost connection", async () => {
    setConnected(true);
    recordFetch(() => {
      throw new TypeError("Failed to fetch");
    });
    const response = await send("/products/4");
    expect(await response.json()).toMatchObject({ id: 4, name: "Gula" });
    expect(offlineStatus().connected).toBe(false);
  });

  it("passes a caller's abort on without answering or marking the connection lost", async () => {
    setConnected(true);
    recordFetch();
    const controller = new AbortController();
    controller.abort();
    await expect(send("/products/4", "GET", undefined, controller.signal)).rejects.toThrow();
    expect(offlineStatus().connected).toBe(true);
  });

  it("finds a discount by its code", async () => {
    const response = await send("/discounts/code/HEMAT10");
    expect(await response.json()).toMatchObject({ id: 7, percentage: 10 });
  });
});

describe("the active store", () => {
  it("offline switches only to a store whose list was loaded online", async () => {
    setConnected(true);
    recordFetch(() => Response.json([{ id: "store-2", name: "Cabang" }]));
    await send("/organizations?offset=0&limit=100");
    setConnected(false);
    await expect(
      send("/organizations/active", "PATCH", { organizationId: "store-9" }),
    ).rejects.toThrow("Toko belum tersedia offline.");
    const response = await send("/organizations/active", "PATCH", { organizationId: "store-2" });
    expect(response.status).toBe(200);
    expect(await (await send("/organizations/active")).json()).toEqual({
      organizationId: "store-2",
    });
    expect(offlineStatus().readyAt).toBeNull();
  });

  it("online keeps the device's choice over the service's", async () => {
    setConnected(true);
    const { requests } = recordFetch(() => Response.json({ organizationId: "store-other" }));
    const response = await send("/organizations/active");
    expect(requests).toHaveLength(1);
    expect(await response.json()).toEqual({ organizationId: STORE });
  });

  it("refuses an answer that arrives for another account", async () => {
    setConnected(true);
    recordFetch(() => {
      closeOfflineAccount();
      return Response.json([]);
    });
    await expect(send("/organizations")).rejects.toThrow("Akun berubah saat permintaan berjalan.");
  });
});

describe("writes that went to the service", () => {
  it.each<
    [
      string,
      string,
      string,
      object | undefined,
      (s: Awaited<ReturnType<typeof readSnapshot>>) => unknown,
      unknown,
    ]
  >([
    [
      "a deletion removes the row",
      "DELETE",
      "/products/2",
      undefined,
      (s) => s.rows.products.some((p) => p.id === 2),
      false,
    ],
    [
      "a variation's count takes the service's product",
      "POST",
      "/inventory/adjustments",
      { product_id: 3, product_variation_id: 31, new_stock: 1, reason: "x" },
      (s) => s.rows.products.find((p) => p.id === 3)?.stock,
      9,
    ],
    [
      "a void gives the sale's stock back",
      "POST",
      "/transactions/100/void",
      { reason: "x" },
      (s) => s.rows.products.find((p) => p.id === 2)?.stock,
      12,
    ],
  ])("%s", async (_name, method, path, body, read, expected) => {
    setConnected(true);
    const { requests } = recordFetch(serviceRow);
    const response = await send(path, method, body);
    expect(response.ok).toBe(true);
    expect(read(await readSnapshot())).toEqual(expected);
    for (const request of requests) expect(request.headers["x-tavelo-organization"]).toBe(STORE);
  });

  it("leaves a snapshot alone once a change was queued meanwhile", async () => {
    setConnected(true);
    recordFetch(async (request) => {
      if (request.url.endsWith("/void")) {
        // Another window sells while the void is on its way.
        await routeRequest(`${API}/transactions`, {
          method: "POST",
          body: JSON.stringify(pendingSale),
        });
      }
      return serviceRow(request);
    });
    await send("/transactions/100/void", "POST", { reason: "x" });
    const snapshot = await readSnapshot();
    expect(snapshot.queue).toHaveLength(1);
    expect(snapshot.rows.transactions.find((t) => t.id === 100)?.voided_at).toBeNull();
    expect(snapshot.rows.products.find((p) => p.id === 2)?.stock).toBe(10);
  });

  it("keeps the request's success when the row cannot be fetched, and says how to refresh", async () => {
    setConnected(true);
    recordFetch((request) =>
      request.method === "GET" ? Response.json({}, { status: 500 }) : Response.json({ ok: true }),
    );
    const before = await readSnapshot();
    const response = await send("/transactions/100/void", "POST", { reason: "x" });
    expect(response.ok).toBe(true);
    expect(await readSnapshot()).toEqual(before);
    expect(offlineStatus().error).toBe(
      "Perubahan berhasil disimpan. Gunakan Sync manual untuk memperbarui data offline.",
    );
  });
});

describe("the connection probe", () => {
  it.each<[string, () => Response, boolean]>([
    ["the service's greeting", () => Response.json({ message: "Vorsel API" }), true],
    ["another answer with status 200", () => Response.json({ message: "Welcome" }), false],
    [
      "the greeting with a failure status",
      () => Response.json({ message: "Vorsel API" }, { status: 503 }),
      false,
    ],
    ["a page that is not JSON", () => new Response("<html>"), false],
  ])("%s", async (_name, answer, reachable) => {
    setConnected(!reachable);
    const { requests } = recordFetch(answer);
    expect(await probeConnection()).toBe(reachable);
    expect(offlineStatus().connected).toBe(reachable);
    expect(requests[0]?.url).toBe(`${API}/`);
  });
});
