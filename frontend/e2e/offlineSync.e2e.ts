// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { makeBackup } from "../core/offline/backup";
import { readDeviceSnapshot } from "../core/offline/snapshotStore";
import { offlineStatus, setConnected } from "../core/offline/offlineStatus";
import { storeSnapshotKey, type StoreSnapshot } from "../core/offline/records";
import {
  openOfflineAccount,
  setForceOffline,
  switchOfflineStore,
} from "../core/offline/storeStatus";
import { downloadSnapshot } from "../core/offline/sync/downloadSnapshot";
import { resolveRefused } from "../core/offline/sync/resolveRefused";
import { synchronise } from "../core/offline/sync/synchronise";
import { writeLocally } from "../core/offline/writeLocally";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "../core/session/tokenStore";
import { enterDesktopHost, leaveDesktopHost } from "../test/hostMarkers";
import { newAccount } from "./support/accounts";
import { startService, type RunningService } from "./support/service";

// The device's change queue sent to the real service: order, ids the service gives to rows
// made on the device, and a rejected change that stops the queue where it stands.

let service: RunningService;
beforeAll(async () => {
  service = await startService();
});
afterAll(async () => {
  await service?.stop();
});
afterEach(() => {
  vi.unstubAllEnvs();
  leaveDesktopHost();
});

type Json = Record<string, unknown>;

interface Device {
  userId: string;
  storeId: string;
  kopi: number;
  rest<T = Json>(method: string, path: string, body?: object): Promise<T>;
  /** The failure text the service answers, for requests that must fail. */
  refusal(method: string, path: string, body: object): Promise<string>;
  snapshot(): Promise<StoreSnapshot>;
}

async function call(
  origin: string,
  method: string,
  path: string,
  token?: string,
  store?: string,
  body?: object,
) {
  const headers: Record<string, string> = { accept: "application/json" };
  if (body) headers["content-type"] = "application/json";
  if (token) headers.authorization = `Bearer ${token}`;
  if (store) headers["x-tavelo-organization"] = store;
  return fetch(`${origin}${path}`, { method, headers, body: body && JSON.stringify(body) });
}

async function signUp(): Promise<{ token: string; user: Json }> {
  const signedUp = await call(
    service.apiOrigin,
    "POST",
    "/auth/sign-up/email",
    undefined,
    undefined,
    {
      ...newAccount("sync"),
      name: "Kasir",
    },
  );
  const { token } = (await signedUp.json()) as { token: string };
  const user = (await (await call(service.apiOrigin, "GET", "/users/me", token)).json()) as Json;
  return { token, user };
}

/** Signs the account in on this device, opens the store and downloads its snapshot. */
async function signInOnDevice({ token, user }: { token: string; user: Json }, storeId: string) {
  enterDesktopHost();
  vi.stubEnv("VITE_TAVELO_API_BASE", service.apiOrigin);
  localStorage.setItem(SESSION_TOKEN_KEY, token);
  localStorage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify([{ ...user, token }]));
  await openOfflineAccount(user.id as string);
  await switchOfflineStore(storeId);
  setConnected(true);
  await downloadSnapshot();
  return async () => {
    const stored = await readDeviceSnapshot(storeSnapshotKey(user.id as string, storeId));
    if (!stored) throw new Error("no snapshot on the device");
    return stored;
  };
}

/** An owner with a store holding "Kopi", signed in on this device with a downloaded snapshot. */
async function openDevice(): Promise<Device> {
  const owner = await signUp();
  const { token } = owner;
  const origin = service.apiOrigin;
  const store = (await (
    await call(origin, "POST", "/organizations", token, undefined, { name: "Toko Sync" })
  ).json()) as { id: string };
  const rest = async <T = Json>(method: string, path: string, body?: object) => {
    const response = await call(origin, method, path, token, store.id, body);
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return (text ? JSON.parse(text) : null) as T;
  };
  const refusal = async (method: string, path: string, body: object) => {
    const response = await call(origin, method, path, token, store.id, body);
    expect(response.ok).toBe(false);
    return ((await response.json()) as { error: string }).error;
  };
  const kopi = await rest<{ id: number }>("POST", "/products", {
    name: "Kopi",
    price: 5000,
    cogs: 2000,
    stock: 20,
  });
  const snapshot = await signInOnDevice(owner, store.id);
  return {
    userId: owner.user.id as string,
    storeId: store.id,
    kopi: kopi.id,
    rest,
    refusal,
    snapshot,
  };
}

async function queue(resource: "products" | "discounts" | "expenses" | "transactions", body: Json) {
  const response = await writeLocally(resource, "POST", undefined, body);
  expect(response.headers.get("X-Tavelo-Local")).toBe("1");
  return (await response.json()) as Json;
}

describe("synchronisation against the service", { timeout: 60_000 }, () => {
  it("sends the queue in order and names the service's ids in later changes", async () => {
    const device = await openDevice();
    await setForceOffline(true);
    const product = await queue("products", {
      name: "Gula Aren",
      price: 12000,
      cogs: 8000,
      stock: 5,
    });
    expect(product.id).toBe(-1);
    await queue("discounts", {
      name: "Promo Gula",
      code: "GULA5",
      type: "individual_item",
      percentage: 5,
      product_id: -1,
    });
    const sale = await queue("transactions", {
      items: [
        { product_id: -1, quantity: 2 },
        { product_id: device.kopi, quantity: 1 },
      ],
      discount_code: "GULA5",
      payment_method: "cash",
    });
    // 2 × 12,000 less 5 %, plus 5,000.
    expect(sale.total_amount).toBe(27800);
    await setForceOffline(false);

    expect(await synchronise()).toBe(3);

    const products = await device.rest<Json[]>("GET", "/products");
    const gula = products.find((row) => row.name === "Gula Aren");
    expect(gula?.id).toBeGreaterThan(0);
    expect(gula?.stock).toBe(3);
    expect(products.find((row) => row.id === device.kopi)?.stock).toBe(19);
    const discounts = await device.rest<Json[]>("GET", "/discounts");
    expect(discounts.map((row) => [row.code, row.product_id])).toEqual([["GULA5", gula?.id]]);
    const sales = await device.rest<Json[]>("GET", "/transactions");
    expect(sales).toHaveLength(1);
    expect(sales[0]).toMatchObject({ total_amount: 27800, discount: "GULA5" });
    const stored = await device.rest<{ items: Json[] }>(
      "GET",
      `/transactions/${String(sales[0]?.id)}`,
    );
    expect(stored.items.map((item) => item.product_id).sort()).toEqual(
      [gula?.id, device.kopi].sort(),
    );

    const snapshot = await device.snapshot();
    expect(snapshot.queue).toEqual([]);
    expect(snapshot.rows.products.map((row) => row.id).sort()).toEqual(
      [gula?.id, device.kopi].sort(),
    );
    // The download brought the sale down with its key, so the device keeps no copy of it
    // aside; a checkout repeated with that key is still answered with the service's sale.
    expect(snapshot.completed).toEqual({});
    const key = sales[0]?.idempotency_key;
    expect(typeof key).toBe("string");
    expect(snapshot.rows.transactions.find((row) => row.id === sales[0]?.id)).toMatchObject({
      idempotency_key: key,
    });
    const repeated = await writeLocally("transactions", "POST", undefined, {
      items: [
        { product_id: gula?.id, quantity: 2 },
        { product_id: device.kopi, quantity: 1 },
      ],
      discount_code: "GULA5",
      payment_method: "cash",
      idempotency_key: key,
    });
    expect(repeated.status).toBe(201);
    expect(await repeated.json()).toMatchObject({ id: sales[0]?.id, total_amount: 27800 });
    expect((await device.snapshot()).queue).toEqual([]);
    expect(offlineStatus()).toMatchObject({ pending: 0, syncing: false, error: null });

    // Nothing is sent twice.
    expect(await synchronise()).toBe(0);
    expect(await device.rest<Json[]>("GET", "/transactions")).toHaveLength(1);
  });

  it("stops at a change the service rejects and starts there again next time", async () => {
    const device = await openDevice();
    await setForceOffline(true);
    await queue("expenses", { amount: 15000, description: "Listrik", category: "tagihan" });
    await queue("discounts", { name: "Baru", code: "BARU", type: "for_all_item", percentage: 10 });
    await queue("expenses", { amount: 7000, description: "Air", category: "tagihan" });
    // Meanwhile another device takes the code.
    const taken = await device.rest<{ id: number }>("POST", "/discounts", {
      name: "Baru online",
      code: "BARU",
      type: "for_all_item",
      percentage: 15,
    });
    const text = await device.refusal("POST", "/discounts", {
      name: "Baru",
      code: "BARU",
      type: "for_all_item",
      percentage: 10,
    });
    await setForceOffline(false);

    await expect(synchronise()).rejects.toThrow(text);
    const expensesOnline = async () =>
      (await device.rest<Json[]>("GET", "/expenses")).map((row) => row.description).sort();
    expect(await expensesOnline()).toEqual(["Listrik"]);
    const waiting = (await device.snapshot()).queue;
    expect(waiting.map((entry) => [entry.resource, entry.error])).toEqual([
      ["discounts", text],
      ["expenses", undefined],
    ]);
    expect(offlineStatus()).toMatchObject({ pending: 2, error: text });

    const backup = JSON.parse((await makeBackup()).content) as {
      user_id: string;
      organization_id: string;
      data: StoreSnapshot;
    };
    expect(backup.user_id).toBe(device.userId);
    expect(backup.organization_id).toBe(device.storeId);
    expect(backup.data.queue).toEqual(waiting);

    await expect(synchronise()).rejects.toThrow(text);
    expect(await expensesOnline()).toEqual(["Listrik"]);

    await device.rest("DELETE", `/discounts/${taken.id}`);
    expect(await synchronise()).toBe(2);
    expect(await expensesOnline()).toEqual(["Air", "Listrik"]);
    const discounts = await device.rest<Json[]>("GET", "/discounts");
    expect(discounts.map((row) => [row.code, row.percentage])).toEqual([["BARU", 10]]);
    expect(offlineStatus()).toMatchObject({ pending: 0, error: null });
  });

  it.each([
    { choice: "drop" as const, price: 5500 },
    { choice: "redo" as const, price: 6000 },
  ])(
    "goes on past a change refused for a changed row when the user chooses $choice",
    async ({ choice, price }) => {
      const device = await openDevice();
      await setForceOffline(true);
      await writeLocally("products", "PATCH", device.kopi, { price: 6000 });
      await queue("transactions", {
        items: [{ product_id: device.kopi, quantity: 2 }],
        payment_method: "cash",
      });
      await queue("expenses", { amount: 9000, description: "Es batu", category: "tagihan" });
      // Meanwhile another till changes the price, and the name, which the device left alone.
      await device.rest("PATCH", `/products/${device.kopi}`, { price: 5500, name: "Kopi Tubruk" });
      await setForceOffline(false);

      await expect(synchronise()).rejects.toThrow("harga (price) pada produk");
      const queued = (await device.snapshot()).queue;
      expect(queued.map((entry) => entry.resource)).toEqual([
        "products",
        "transactions",
        "expenses",
      ]);
      expect(offlineStatus().refused).toEqual({
        key: queued[0]?.key,
        resource: "products",
        method: "PATCH",
        id: device.kopi,
        label: "Kopi",
        canRedo: true,
      });
      // A second attempt stops at the same change: without a choice the queue stays blocked.
      await expect(synchronise()).rejects.toThrow("harga (price) pada produk");
      expect(await device.rest<Json[]>("GET", "/transactions")).toEqual([]);

      await resolveRefused(queued[0]?.key ?? "", choice);
      expect(offlineStatus()).toMatchObject({ refused: null, error: null });
      expect(await synchronise()).toBe(choice === "drop" ? 2 : 3);

      const kopi = await device.rest<Json>("GET", `/products/${device.kopi}`);
      expect([kopi.name, kopi.price, kopi.stock]).toEqual(["Kopi Tubruk", price, 18]);
      const sales = await device.rest<Json[]>("GET", "/transactions");
      // Priced by the service from its own price at the time the sale arrived.
      expect(sales.map((sale) => sale.total_amount)).toEqual([2 * price]);
      const expenses = await device.rest<Json[]>("GET", "/expenses");
      expect(expenses.map((row) => row.description)).toEqual(["Es batu"]);
      const snapshot = await device.snapshot();
      expect(snapshot.queue).toEqual([]);
      expect(snapshot.rows.products.map((row) => [row.name, row.price, row.stock])).toEqual([
        ["Kopi Tubruk", price, 18],
      ]);
      expect(await synchronise()).toBe(0);
      expect(await device.rest<Json[]>("GET", "/transactions")).toHaveLength(1);
    },
  );

  it("gives a member who may not list sales a snapshot without them", async () => {
    const owner = await openDevice();
    await owner.rest("POST", "/transactions", { items: [{ product_id: owner.kopi, quantity: 1 }] });
    const member = await signUp();
    await owner.rest("POST", `/organizations/${owner.storeId}/members`, {
      email: member.user.email,
      role: "user",
    });
    const listed = await call(
      service.apiOrigin,
      "GET",
      "/transactions",
      member.token,
      owner.storeId,
    );
    expect(listed.status).toBe(403);

    const snapshot = await signInOnDevice(member, owner.storeId);
    const rows = (await snapshot()).rows;
    expect(rows.transactions).toEqual([]);
    expect(rows.products.map((row) => [row.name, row.stock])).toEqual([["Kopi", 19]]);
    expect(offlineStatus().readyAt).not.toBeNull();
  });
});
