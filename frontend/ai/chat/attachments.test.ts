import { describe, expect, it } from "vitest";
import { readAttachments, type ChatAttachment } from "./attachments";

function file(name: string, content: string | Uint8Array<ArrayBuffer>): File {
  return new File([content], name);
}

describe("readAttachments", () => {
  it("reads text as text and images as Base64", async () => {
    const read = await readAttachments(
      [file("Stok.CSV", "Kopi,20"), file("nota.png", new Uint8Array([137, 80, 78, 71]))],
      [],
    );
    expect(read).toEqual([
      { name: "Stok.CSV", mime_type: "text/plain", data: "Kopi,20" },
      { name: "nota.png", mime_type: "image/png", data: "iVBORw==" },
    ]);
  });

  it.each<[string, File[], ChatAttachment[], string]>([
    [
      "a fourth attachment",
      [file("d.txt", "d")],
      Array(3).fill({ name: "a.txt", mime_type: "text/plain", data: "a" }),
      "Maksimal 3 lampiran per pesan.",
    ],
    [
      "an empty text",
      [file("a.txt", "  \n")],
      [],
      "Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.",
    ],
    [
      "a text of 20001 characters",
      [file("a.csv", "x".repeat(20_001))],
      [],
      "Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.",
    ],
    [
      "a NUL character",
      [file("a.txt", "a\u0000b")],
      [],
      "Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.",
    ],
    [
      "an unknown type",
      [file("a.docx", "x")],
      [],
      "Gunakan JPG, PNG, WebP, PDF, TXT, CSV, atau XLSX.",
    ],
    ["a workbook that is no ZIP", [file("a.xlsx", "not a zip")], [], "File XLSX tidak valid."],
    [
      "more than 5 MB chosen",
      [file("a.pdf", new Uint8Array(5_242_881))],
      [],
      "Maksimal 3 file dengan total ukuran 5 MB.",
    ],
    [
      "over 5 MiB with those attached",
      [file("b.txt", "x".repeat(1000))],
      [{ name: "a.pdf", mime_type: "application/pdf", data: "A".repeat(6_990_000) }],
      "Total lampiran maksimal 5 MB.",
    ],
  ])("refuses %s", async (_label, files, attached, message) => {
    await expect(readAttachments(files, attached)).rejects.toThrow(message);
  });

  it("keeps the text of exactly 20000 characters and cuts long names to 160", async () => {
    const [read] = await readAttachments([file(`${"n".repeat(200)}.txt`, "x".repeat(20_000))], []);
    expect(read?.data).toHaveLength(20_000);
    expect(read?.name).toHaveLength(160);
  });
});
