import { describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { uploadOrganizationLogo } from "./organizations";
import { uploadProductPhoto } from "./products";

describe("image uploads", () => {
  it.each([
    [
      "product photo",
      () => uploadProductPhoto(4, new File(["x"], "a.txt", { type: "text/plain" })),
    ],
    [
      "store logo",
      () => uploadOrganizationLogo("o1", new File(["x"], "a.pdf", { type: "application/pdf" })),
    ],
  ])("a %s that is not an image is refused before sending", async (_name, upload) => {
    const { requests } = recordFetch();
    await expect(upload()).rejects.toThrow("File must be an image");
    expect(requests).toEqual([]);
  });

  it("sends one multipart part named file with Accept only", async () => {
    const { requests } = recordFetch(() => Response.json({ url: "https://cdn/x.png" }));
    const file = new File([new Uint8Array([137, 80])], "x.png", { type: "image/png" });
    expect(await uploadProductPhoto(4, file)).toEqual({ url: "https://cdn/x.png" });
    const [sent] = requests;
    expect(sent?.url).toBe("/api/products/4/photo/upload-url");
    expect(sent?.headers).toEqual({ accept: "application/json" });
    expect(sent?.body).toBeInstanceOf(FormData);
    expect([...(sent?.body as FormData).keys()]).toEqual(["file"]);
  });

  it.each([
    [
      "product photo",
      () => uploadProductPhoto(4, new File(["x"], "x.png", { type: "image/png" })),
      "Failed to upload photo",
    ],
    [
      "store logo",
      () => uploadOrganizationLogo("o1", new File(["x"], "x.png", { type: "image/png" })),
      "Failed to upload logo",
    ],
  ])("a failed %s upload falls back to its text", async (_name, upload, text) => {
    recordFetch(() => new Response("", { status: 413 }));
    await expect(upload()).rejects.toThrow(text);
  });
});
