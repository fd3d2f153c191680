import { describe, expect, it } from "vitest";
import { storeDescription, writeStoreDescription } from "./storeMetadata";

const design = { paperWidth: 80, footer: "Sampai jumpa" };

describe("store description in the metadata", () => {
  it.each<[string, unknown, string, unknown]>([
    ["plain text is the description", "Toko kelontong", "Toko kelontong", { description: "Baru" }],
    ["empty metadata", "", "", { description: "Baru" }],
    ["no metadata", null, "", { description: "Baru" }],
    ["a JSON array text is plain text", "[1,2]", "[1,2]", { description: "Baru" }],
    [
      "an object text keeps its receipt design",
      JSON.stringify({ description: "Lama", receiptDesign: design }),
      "Lama",
      { description: "Baru", receiptDesign: design },
    ],
    [
      "an object keeps its other members",
      { receiptDesign: design, description: 7 },
      "",
      { receiptDesign: design, description: "Baru" },
    ],
  ])("%s", (_name, metadata, description, written) => {
    expect(storeDescription(metadata)).toBe(description);
    expect(JSON.parse(writeStoreDescription(metadata, "Baru"))).toEqual(written);
  });
});
