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

/** A one-sheet workbook of `rows` × `columns` cells, each holding "1". */
async function workbook(rows: number, columns: number): Promise<File> {
  const { default: ExcelJS } = await import("exceljs");
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet("Stok");
  for (let r = 0; r < rows; r += 1) sheet.addRow(Array<number>(columns).fill(1));
  const bytes = new Uint8Array(await book.xlsx.writeBuffer());
  return file("stok.xlsx", bytes);
}

// Writing and reading workbooks takes seconds on a loaded machine.
describe("spreadsheet attachments at the sheet size boundary", { timeout: 30_000 }, () => {
  it("reads a sheet of exactly 200 rows and 30 columns as CSV lines", async () => {
    const [read] = await readAttachments([await workbook(200, 30)], []);
    const lines = read?.data.split("\n") ?? [];
    expect(lines[0]).toBe("Lembar: Stok");
    expect(lines).toHaveLength(201);
    expect(lines[200]).toBe(Array(30).fill("1").join(","));
  });

  it.each([
    ["201 rows", 201, 30],
    ["31 columns", 200, 31],
  ])("refuses a sheet of %s", async (_label, rows, columns) => {
    await expect(readAttachments([await workbook(rows, columns)], [])).rejects.toThrow(
      "XLSX maksimal 200 baris dan 30 kolom per lembar.",
    );
  });
});
