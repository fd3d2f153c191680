// Renders ESC/POS bytes back into the lines the paper would show, with the commands as
// readable tags where they occur, so a failing test shows the receipt itself.
//
//   ESC @ <init>   ESC a n <left|center|right>   ESC E n <bold|/bold>   ESC d n <feed n>
//   GS V 0 <cut>   ESC i <cut legacy>   GS v 0 <raster WxH>   lone LF <LF>, lone CR <CR>
// CR LF ends a line. Anything else is shown as <0xNN>; a truncated command throws.

const ALIGNMENTS = ["left", "center", "right"];

export interface DecodedRaster {
  widthDots: number;
  height: number;
  /** One text row per dot row, "#" for black. */
  rows: string[];
}

export interface DecodedReceipt {
  lines: string[];
  rasters: DecodedRaster[];
}

function rasterRows(data: Uint8Array, rowBytes: number, height: number): string[] {
  const rows: string[] = [];
  for (let y = 0; y < height; y += 1) {
    let row = "";
    for (let x = 0; x < rowBytes * 8; x += 1) {
      row += (data[y * rowBytes + (x >> 3)] ?? 0) & (0x80 >> (x & 7)) ? "#" : ".";
    }
    rows.push(row);
  }
  return rows;
}

/** Tag and length of an ESC command; `argument` reads its third byte when it has one. */
function escCommand(op: number, argument: () => number): [string, number] {
  switch (op) {
    case 64:
      return ["<init>", 2];
    case 105:
      return ["<cut legacy>", 2];
    case 97:
      return [`<${ALIGNMENTS[argument()] ?? "align ?"}>`, 3];
    case 69:
      return [argument() ? "<bold>" : "</bold>", 3];
    case 100:
      return [`<feed ${argument()}>`, 3];
    default:
      return ["<0x1b>", 1];
  }
}

export function decodeEscPos(input: ArrayLike<number>): DecodedReceipt {
  const bytes = Uint8Array.from(input);
  const lines: string[] = [];
  const rasters: DecodedRaster[] = [];
  let current = "";
  let at = 0;
  const need = (count: number) => {
    if (at + count > bytes.length) throw new Error(`truncated command at byte ${at}`);
    return bytes.subarray(at, at + count);
  };
  while (at < bytes.length) {
    const byte = bytes[at] ?? 0;
    if (byte === 13 && bytes[at + 1] === 10) {
      lines.push(current);
      current = "";
      at += 2;
    } else if (byte === 27) {
      const [tag, length] = escCommand(need(2)[1] ?? 0, () => need(3)[2] ?? 0);
      current += tag;
      at += length;
    } else if (byte === 29 && bytes[at + 1] === 86 && bytes[at + 2] === 0) {
      current += "<cut>";
      at += 3;
    } else if (byte === 29 && bytes[at + 1] === 118 && bytes[at + 2] === 48) {
      const header = need(8);
      const rowBytes = (header[4] ?? 0) + (header[5] ?? 0) * 256;
      const height = (header[6] ?? 0) + (header[7] ?? 0) * 256;
      at += 8;
      const data = need(rowBytes * height).slice();
      at += rowBytes * height;
      rasters.push({ widthDots: rowBytes * 8, height, rows: rasterRows(data, rowBytes, height) });
      current += `<raster ${rowBytes * 8}x${height}>`;
    } else if (byte === 10) {
      current += "<LF>";
      at += 1;
    } else if (byte === 13) {
      current += "<CR>";
      at += 1;
    } else if (byte >= 0x20 && byte <= 0x7e) {
      current += String.fromCharCode(byte);
      at += 1;
    } else {
      current += `<0x${byte.toString(16).padStart(2, "0")}>`;
      at += 1;
    }
  }
  if (current) lines.push(current);
  return { lines, rasters };
}
