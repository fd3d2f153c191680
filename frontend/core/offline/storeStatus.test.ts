import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { openDevice, SNAPSHOT_KEY, USER } from "../../test/offlineDevice";
import { shopRows } from "../../test/offlineShop";
import { closeOfflineAccount, updateAccountRecord } from "./account";
import { offlineStatus, setOfflineStatus } from "./offlineStatus";
import type { ChangeEntry } from "./records";
import { changeSnapshot } from "./snapshotStore";
import { currentStoreContext } from "./storeContext";
import {
  openOfflineAccount,
  refreshOfflineStatus,
  setForceOffline,
  switchOfflineStore,
} from "./storeStatus";
import { resolveRefused } from "./sync/resolveRefused";
import { writeLocally } from "./writeLocally";

beforeEach(() => openDevice(shopRows(), { queue: [] }));
afterEach(() => setOfflineStatus({ syncing: false, preparing: false }));

describe("the offline account on the device", () => {
  it("keeps offline mode and the active store across a restart", async () => {
    await setForceOffline(true);
    closeOfflineAccount();
    expect(offlineStatus()).toMatchObject({ forceOffline: false, readyAt: null, pending: 0 });
    await openOfflineAccount(USER);
    expect(offlineStatus()).toMatchObject({
      forceOffline: true,
      readyAt: "2026-12-01T00:00:00.000Z",
    });
    expect(currentStoreContext()).toMatchObject({ storeId: "store-1", token: "tok-1" });
  });

  it("reads the queue into the status: its length and the first error", async () => {
    await writeLocally("expenses", "POST", undefined, { amount: 1 });
    await writeLocally("expenses", "POST", undefined, { amount: 2 });
    expect(offlineStatus()).toMatchObject({ pending: 2, error: null });
    await changeSnapshot(SNAPSHOT_KEY, (snapshot) => {
      (snapshot.queue[1] as ChangeEntry).error = "Data sudah berubah.";
      return snapshot;
    });
    await refreshOfflineStatus();
    expect(offlineStatus()).toMatchObject({ pending: 2, error: "Data sudah berubah." });
    await switchOfflineStore("store-2");
    expect(offlineStatus()).toMatchObject({ pending: 0, readyAt: null });
    await expect(setForceOffline(true)).rejects.toThrow(
      "Data offline belum siap. Unduh data saat online terlebih dahulu.",
    );
  });

  it("shows the change the service refused for a changed row, for the active store only", async () => {
    await writeLocally("products", "PATCH", 4, { price: 13000 });
    await writeLocally("expenses", "POST", undefined, { amount: 2 });
    expect(offlineStatus().refused).toBeNull();
    await changeSnapshot(SNAPSHOT_KEY, (snapshot) => {
      const head = snapshot.queue[0] as ChangeEntry;
      head.error = "Konflik data: harga (price) pada produk #4 sudah berubah di server.";
      head.conflict = { current: { id: 4, name: "Gula", price: 12500 } };
      return snapshot;
    });
    await refreshOfflineStatus();
    expect(offlineStatus().refused).toEqual({
      key: expect.any(String) as string,
      resource: "products",
      method: "PATCH",
      id: 4,
      label: "Gula",
      canRedo: true,
    });
    await switchOfflineStore("store-2");
    expect(offlineStatus()).toMatchObject({ refused: null, error: null, pending: 0 });
  });

  it.each<[string, () => Promise<unknown>, string]>([
    [
      "settling a refused change",
      () => resolveRefused("any", "drop"),
      "Tunggu proses data selesai.",
    ],
    [
      "switching the store",
      () => switchOfflineStore("store-2"),
      "Tunggu sinkronisasi selesai sebelum mengganti toko.",
    ],
    ["choosing offline mode", () => setForceOffline(true), "Tunggu proses data selesai."],
    [
      "saving a change",
      () => writeLocally("expenses", "POST", undefined, { amount: 1 }),
      "Tunggu proses data selesai sebelum menyimpan perubahan.",
    ],
  ])("refuses %s while a synchronisation runs", async (_name, act, message) => {
    setOfflineStatus({ syncing: true });
    await expect(act()).rejects.toThrow(message);
  });

  it.each<[string, () => void | Promise<void>, string]>([
    [
      "no account is open",
      () => closeOfflineAccount(),
      "Pilih toko untuk menggunakan data offline.",
    ],
    [
      "no store is active",
      () => switchOfflineStore(null),
      "Pilih toko untuk menggunakan data offline.",
    ],
    [
      "the token is another account's",
      () => window.localStorage.setItem("tavelo.session.token", "tok-2"),
      "Akun berubah. Buka ulang toko sebelum menyimpan atau sync.",
    ],
    [
      "no token is left",
      () => window.localStorage.removeItem("tavelo.session.token"),
      "Akun berubah. Buka ulang toko sebelum menyimpan atau sync.",
    ],
  ])("has no store context when %s", async (_name, change, message) => {
    await change();
    expect(() => currentStoreContext()).toThrow(message);
  });

  it("changes no account record while signed out", async () => {
    closeOfflineAccount();
    await expect(updateAccountRecord((record) => record, false)).rejects.toThrow(
      "Masuk terlebih dahulu.",
    );
  });
});
