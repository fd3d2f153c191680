import { describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import type { Product } from "../../core/api/products";
import { formFromProduct, type CompleteForm } from "./productForm";
import { saveProduct } from "./saveProduct";

const stored: Product = {
  id: 7,
  name: "Kopi Susu",
  price: 15000,
  cogs: 8000,
  description: "Gula aren",
  stock: 12,
  bundle_quantity: 3,
  bundle_price: 14000,
  photo_url: null,
};
const photo = new File([new Uint8Array([137, 80, 78, 71])], "kopi.png", { type: "image/png" });

function calls(requests: { url: string; method: string; body: unknown }[]) {
  return requests.map((r) => [r.method, r.url, r.body instanceof FormData ? "form" : r.body]);
}

describe("saveProduct", () => {
  it.each<[string, Partial<CompleteForm>, File | null, unknown[][]]>([
    ["unchanged and no photo: no call", {}, null, []],
    [
      "only the stock: the correction alone",
      { stock: 5, stockReason: "  hasil stok opname " },
      null,
      [
        [
          "POST",
          "/api/inventory/adjustments",
          { product_id: 7, new_stock: 5, reason: "hasil stok opname" },
        ],
      ],
    ],
    [
      "only the bundle price: both bundle members",
      { bundlePrice: 13000 },
      null,
      [["PATCH", "/api/products/7", { bundle_quantity: 3, bundle_price: 13000 }]],
    ],
    [
      "name, photo and stock: change, photo, then correction",
      { name: "Kopi Aren", stock: 20, stockReason: "barang masuk" },
      photo,
      [
        ["PATCH", "/api/products/7", { name: "Kopi Aren" }],
        ["POST", "/api/products/7/photo/upload-url", "form"],
        [
          "POST",
          "/api/inventory/adjustments",
          { product_id: 7, new_stock: 20, reason: "barang masuk" },
        ],
      ],
    ],
    ["a new photo only", {}, photo, [["POST", "/api/products/7/photo/upload-url", "form"]]],
  ])("%s", async (_case, change, chosen, expected) => {
    const { requests } = recordFetch(() => Response.json({ ...stored, success: true }));
    const changed = await saveProduct({
      product: stored,
      form: { ...formFromProduct(stored), ...change },
      photo: chosen,
    });
    expect(calls(requests)).toEqual(expected);
    expect(changed).toBe(expected.length > 0);
  });

  it("refuses a stock change with a four-letter reason before sending anything", async () => {
    const { requests } = recordFetch();
    const form = { ...formFromProduct(stored), stock: 1, stockReason: " abcd " };
    await expect(saveProduct({ product: stored, form, photo: null })).rejects.toThrow(
      "Isi alasan penyesuaian stok minimal 5 karakter.",
    );
    expect(requests).toEqual([]);
  });

  it("creates with all seven members, then uploads the photo for the new id", async () => {
    const { requests } = recordFetch((request) =>
      Response.json(request.url === "/api/products" ? { ...stored, id: 41 } : {}),
    );
    const form = { ...formFromProduct(stored), description: "" };
    await saveProduct({ product: null, form, photo });
    expect(calls(requests)).toEqual([
      [
        "POST",
        "/api/products",
        {
          name: "Kopi Susu",
          price: 15000,
          cogs: 8000,
          description: null,
          stock: 12,
          bundle_quantity: 3,
          bundle_price: 14000,
        },
      ],
      ["POST", "/api/products/41/photo/upload-url", "form"],
    ]);
  });

  it.each([
    [
      "the correction's error member",
      "/api/inventory/adjustments",
      { error: "Stok tidak valid." },
      "Stok tidak valid.",
    ],
    ["the correction's fallback", "/api/inventory/adjustments", {}, "Gagal menyesuaikan stok"],
    [
      "the update's message",
      "/api/products/7",
      { message: "Nama terlalu panjang." },
      "Nama terlalu panjang.",
    ],
  ])("fails with %s", async (_case, failingUrl, body, message) => {
    recordFetch((request) =>
      request.url === failingUrl ? Response.json(body, { status: 400 }) : Response.json(stored),
    );
    const form = {
      ...formFromProduct(stored),
      name: "Kopi Baru",
      stock: 2,
      stockReason: "rusak semua",
    };
    await expect(saveProduct({ product: stored, form, photo: null })).rejects.toThrow(message);
  });
});
