import { errorText, requestJson } from "../http/request";

const NOT_AN_IMAGE = "File must be an image";

/** Posts one image as the multipart part "file"; anything that is not an image stays local. */
export function uploadImage<T>(path: string, file: File, fallback: string): Promise<T> {
  if (!file.type.startsWith("image/")) return Promise.reject(new Error(NOT_AN_IMAGE));
  const form = new FormData();
  form.append("file", file);
  return requestJson({ method: "POST", path, form, failure: errorText(fallback) });
}
