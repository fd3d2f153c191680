// A store's metadata is one JSON object held as text; each feature owns one member of it
// (the description, the receipt design) and writes back the others untouched.

export type PlainObject = Record<string, unknown>;

export function isPlainObject(value: unknown): value is PlainObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The metadata container as an object; plain text that is not a JSON object is a description. */
export function readStoreMetadata(metadata: unknown): PlainObject {
  if (isPlainObject(metadata)) return metadata;
  if (typeof metadata !== "string" || metadata === "") return {};
  try {
    const parsed: unknown = JSON.parse(metadata);
    if (isPlainObject(parsed)) return parsed;
  } catch {
    // Not JSON: the whole text is the store's description.
  }
  return { description: metadata };
}

export function storeDescription(metadata: unknown): string {
  const description = readStoreMetadata(metadata).description;
  return typeof description === "string" ? description : "";
}

/** The metadata text with only its description replaced. */
export function writeStoreDescription(metadata: unknown, description: string): string {
  return JSON.stringify({ ...readStoreMetadata(metadata), description });
}
