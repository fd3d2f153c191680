import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { beforeEach, describe, expect, it } from "vitest";
import { readRecord, updateRecord } from "./deviceStore";

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

const counter = () => ({ count: 0 });

describe("device records", () => {
  it("reads nothing for a key never written, then what an update stored", async () => {
    expect(await readRecord("store:u1:s1")).toBeUndefined();
    const stored = await updateRecord("store:u1:s1", counter, (record) => ({
      count: record.count + 1,
    }));
    expect(stored).toEqual({ count: 1 });
    await updateRecord("store:u1:s1", counter, (record) => ({ count: record.count + 1 }));
    expect(await readRecord("store:u1:s1")).toEqual({ count: 2 });
  });

  it.each<[string, (record: { count: number }) => { count: number }, string]>([
    [
      "a failing change passes on its own text",
      () => {
        throw new Error("Stok tidak valid.");
      },
      "Stok tidak valid.",
    ],
    [
      "a value the device refuses to store",
      (record) => ({ ...record, count: 3, refused: () => 0 }) as { count: number },
      "Penyimpanan lokal penuh atau gagal. Data belum disimpan.",
    ],
  ])("%s and leaves the record as it was", async (_name, change, message) => {
    await updateRecord("k", counter, () => ({ count: 1 }));
    await expect(updateRecord("k", counter, change)).rejects.toThrow(message);
    expect(await readRecord("k")).toEqual({ count: 1 });
  });
});
