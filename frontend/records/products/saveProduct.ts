import {
  createProduct,
  updateProduct,
  uploadProductPhoto,
  type Product,
} from "../../core/api/products";
import { adjustStock } from "./inventoryApi";
import { productChanges, productInput, stockReasonProblem, type CompleteForm } from "./productForm";

export interface ProductSave {
  /** The product being edited, or null for a new one. */
  product: Product | null;
  form: CompleteForm;
  photo: File | null;
}

/**
 * Sends one submit of the product dialog as its sequence of calls. Resolves false when an
 * unchanged product needed no call at all. A later call that fails leaves the earlier ones
 * applied; the error's message is the text to show.
 */
export async function saveProduct({ product, form, photo }: ProductSave): Promise<boolean> {
  if (!product) {
    const created = await createProduct(productInput(form));
    if (photo) await uploadProductPhoto(created.id, photo);
    return true;
  }

  const problem = stockReasonProblem(product, form);
  if (problem) throw new Error(problem);
  const changes = productChanges(product, form);
  const hasChanges = Object.keys(changes).length > 0;
  const stockChanged = form.stock !== product.stock;
  if (!photo && !hasChanges && !stockChanged) return false;

  if (hasChanges) await updateProduct(product.id, changes);
  if (photo) await uploadProductPhoto(product.id, photo);
  if (stockChanged) {
    await adjustStock({
      product_id: product.id,
      new_stock: form.stock,
      reason: form.stockReason.trim(),
    });
  }
  return true;
}
