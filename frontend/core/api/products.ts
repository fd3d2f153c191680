import { errorText, fixedText, pathSegment, requestJson } from "../http/request";
import { recordWrites } from "./recordWrites";
import { uploadImage } from "./imageUpload";
import { fetchPage, type PageQuery, type PageResult } from "./page";

export interface ProductVariation {
  id: number;
  name: string;
  price?: number;
  [member: string]: unknown;
}

export interface Product {
  id: number;
  name: string;
  price: number;
  cogs: number;
  description: string | null;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
  photo_url: string | null;
  variations?: ProductVariation[];
}

export type ProductInput = Omit<Product, "id" | "photo_url" | "variations">;

export interface ProductSummary {
  total: number;
  inStock: number;
  lowStock: number;
  outOfStock: number;
}

const BASE = "/products";

export function fetchProduct(id: number, signal?: AbortSignal): Promise<Product> {
  return requestJson({
    path: `${BASE}/${pathSegment(id)}`,
    signal,
    failure: fixedText("Failed to fetch product"),
  });
}

const writes = recordWrites<ProductInput, Product>(BASE, {
  create: fixedText("Failed to create product"),
  update: errorText("Failed to update product"),
  remove: fixedText("Failed to delete product"),
});

export const createProduct = writes.create;
export const updateProduct = writes.update;
export const deleteProduct = writes.remove;

export function uploadProductPhoto<T = unknown>(id: number, file: File): Promise<T> {
  return uploadImage(`${BASE}/${pathSegment(id)}/photo/upload-url`, file, "Failed to upload photo");
}

export function fetchProductsPage(
  query: PageQuery = {},
): Promise<PageResult<Product, ProductSummary>> {
  return fetchPage(BASE, query);
}
