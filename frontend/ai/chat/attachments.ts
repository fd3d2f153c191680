import { AiChatError } from "../stream/aiErrorMessage";

export interface ChatAttachment {
  name: string;
  mime_type: string;
  data: string;
}

export const MAX_ATTACHMENTS = 3;
const MAX_SELECTED_BYTES = 5_242_880;
const MAX_TEXT_CHARACTERS = 20_000;
const MAX_XLSX_UNCOMPRESSED = 20 * 1024 * 1024;
const MAX_XLSX_ENTRIES = 1000;
const MAX_XLSX_SHEETS = 3;
const MAX_SHEET_ROWS = 200;
const MAX_SHEET_COLUMNS = 30;

export const ATTACHMENT_ACCEPT = ".jpg,.jpeg,.png,.webp,.pdf,.txt,.csv,.xlsx";
export const TOO_MANY_ATTACHMENTS = "Maksimal 3 lampiran per pesan.";
export const UNREADABLE_FILE = "File belum dapat dibaca.";

const BINARY_TYPES: Record<string, string> = {
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  png: "image/png",
  webp: "image/webp",
  pdf: "application/pdf",
};

function fail(message: string): never {
  throw new AiChatError(message);
}

function extension(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot === -1 ? "" : name.slice(dot + 1).toLowerCase();
}

function base64(bytes: Uint8Array): string {
  let binary = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) {
    binary += String.fromCharCode(...bytes.subarray(i, i + step));
  }
  return btoa(binary);
}

function checkText(text: string) {
  if (!text.trim() || text.length > MAX_TEXT_CHARACTERS || text.includes("\u0000")) {
    fail("Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.");
  }
}

/** Sums the ZIP central directory before a workbook is unpacked, so a zip bomb stays shut. */
export function inspectXlsxDirectory(bytes: Uint8Array) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let entries = 0;
  let total = 0;
  for (let i = 0; i + 28 <= bytes.length; i += 1) {
    if (view.getUint32(i, true) !== 0x02014b50) continue;
    entries += 1;
    total += view.getUint32(i + 24, true);
    if (total > MAX_XLSX_UNCOMPRESSED || entries > MAX_XLSX_ENTRIES) {
      fail("Ukuran isi XLSX terlalu besar. Gunakan file yang lebih kecil.");
    }
  }
  if (entries === 0) fail("File XLSX tidak valid.");
}

function csvCell(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

async function xlsxText(bytes: Uint8Array): Promise<string> {
  inspectXlsxDirectory(bytes);
  const { default: ExcelJS } = await import("exceljs");
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(
    bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer,
  );
  const sheets = workbook.worksheets;
  if (sheets.length > MAX_XLSX_SHEETS) fail("XLSX maksimal 3 lembar, masing-masing 200 baris.");
  const parts = sheets.map((sheet) => {
    if (sheet.rowCount > MAX_SHEET_ROWS || sheet.columnCount > MAX_SHEET_COLUMNS) {
      fail("XLSX maksimal 200 baris dan 30 kolom per lembar.");
    }
    const lines: string[] = [];
    for (let r = 1; r <= sheet.rowCount; r += 1) {
      const row = sheet.getRow(r);
      const cells: string[] = [];
      for (let c = 1; c <= sheet.columnCount; c += 1) cells.push(csvCell(row.getCell(c).text));
      lines.push(cells.join(","));
    }
    return `Lembar: ${sheet.name}\n${lines.join("\n")}`;
  });
  const text = parts.join("\n\n");
  if (text.length > MAX_TEXT_CHARACTERS) {
    fail("Isi XLSX maksimal 20.000 karakter. Pisahkan file menjadi bagian yang lebih kecil.");
  }
  return text;
}

function readBytes(file: File): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error ?? new Error("File read failed"));
    reader.readAsArrayBuffer(file);
  });
}

function utf8Text(bytes: Uint8Array): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return fail("Teks/CSV maksimal 20.000 karakter dan harus berisi teks UTF-8.");
  }
}

async function readOne(file: File): Promise<ChatAttachment> {
  const name = file.name.slice(0, 160);
  const ext = extension(file.name);
  const bytes = await readBytes(file);
  if (ext === "txt" || ext === "csv") {
    const text = utf8Text(bytes);
    checkText(text);
    return { name, mime_type: "text/plain", data: text };
  }
  if (ext === "xlsx") return { name, mime_type: "text/plain", data: await xlsxText(bytes) };
  const type = BINARY_TYPES[ext];
  if (!type) fail("Gunakan JPG, PNG, WebP, PDF, TXT, CSV, atau XLSX.");
  return { name, mime_type: type, data: base64(bytes) };
}

/** The size an attachment adds to a message: text as UTF-8, Base64 as its bytes. */
export function attachmentBytes(attachment: ChatAttachment): number {
  return attachment.mime_type === "text/plain"
    ? new TextEncoder().encode(attachment.data).length
    : Math.ceil((attachment.data.length * 3) / 4);
}

/** Reads newly chosen files next to those already attached, within every limit. */
export async function readAttachments(
  files: readonly File[],
  attached: readonly ChatAttachment[],
): Promise<ChatAttachment[]> {
  if (attached.length + files.length > MAX_ATTACHMENTS) fail(TOO_MANY_ATTACHMENTS);
  const selected = files.reduce((sum, f) => sum + f.size, 0);
  if (files.length > MAX_ATTACHMENTS || selected > MAX_SELECTED_BYTES) {
    fail("Maksimal 3 file dengan total ukuran 5 MB.");
  }
  const read: ChatAttachment[] = [];
  try {
    for (const file of files) read.push(await readOne(file));
  } catch (error) {
    if (error instanceof AiChatError) throw error;
    fail(UNREADABLE_FILE);
  }
  const combined = [...attached, ...read].reduce((sum, a) => sum + attachmentBytes(a), 0);
  if (combined > MAX_SELECTED_BYTES) fail("Total lampiran maksimal 5 MB.");
  return read;
}
