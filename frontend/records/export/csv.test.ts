import { describe, expect, it } from "vitest";
import { csvCell, csvDocument } from "./csv";

describe("csv cells", () => {
  it.each([
    ["plain text", "Kopi Susu", '"Kopi Susu"'],
    ["formula", '=HYPERLINK("http://x")', '"\'=HYPERLINK(""http://x"")"'],
    ["plus", "+62812", '"\'+62812"'],
    ["minus", "-2+3", '"\'-2+3"'],
    ["at sign", "@SUM(A1)", '"\'@SUM(A1)"'],
    ["after spaces", "   =1+1", '"\'   =1+1"'],
    ["after a tab", "\t=1+1", '"\'\t=1+1"'],
    ["after a carriage return", "\r=cmd|' /C calc'!A0", "\"'\r=cmd|' /C calc'!A0\""],
    ["after a NUL and unit separator", "\u0000\u001f@x", '"\'\u0000\u001f@x"'],
    ["after a no-break space", "\u00a0=1", '"\'\u00a0=1"'],
    ["sign later in the text", "Teh = manis", '"Teh = manis"'],
    ["double quotes doubled", 'Roti "bakar"', '"Roti ""bakar"""'],
    ["comma and line feed kept inside quotes", "a,b\nc", '"a,b\nc"'],
    ["number", 12, '"12"'],
    ["negative number", -3, '"\'-3"'],
    ["the dash of an empty value", "-", '"-"'],
    ["two dashes", "--", '"\'--"'],
    ["null", null, '""'],
    ["undefined", undefined, '""'],
  ])("%s", (_name, value, written) => {
    expect(csvCell(value)).toBe(written);
  });

  it("writes a byte-order mark, an unquoted header and no final line feed", () => {
    expect(
      csvDocument(
        ["Nama", "Stok"],
        [
          ["=A", 1],
          ["B", null],
        ],
      ),
    ).toBe('\uFEFFNama,Stok\n"\'=A","1"\n"B",""');
  });
});
