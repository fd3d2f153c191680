import { setDot, type LogoRaster } from "./logoRaster";

// The product's mark and name as printed under every receipt: a 22-dot square mark with a
// "T" cut out of it, then "TAVELO" in a 5 x 7 font drawn at double size. 96 x 24 dots.

const WIDTH = 96;
const HEIGHT = 24;

const GLYPHS: Record<string, readonly string[]> = {
  T: ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
  A: [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
  V: ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
  E: ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
  L: ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
  O: [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
};

function drawBrand(): boolean[][] {
  const dots = Array.from({ length: HEIGHT }, () => new Array<boolean>(WIDTH).fill(false));
  const set = (x: number, y: number, value: boolean) => {
    const row = dots[y];
    if (row) row[x] = value;
  };
  // The mark: a filled square from (0,1) to (21,22) with the corners rounded off.
  for (let y = 1; y <= 22; y += 1) {
    for (let x = 0; x <= 21; x += 1) {
      const corner = (x === 0 || x === 21) && (y === 1 || y === 22);
      set(x, y, !corner);
    }
  }
  // The letter T cut out of the mark.
  for (let x = 5; x <= 16; x += 1) for (let y = 5; y <= 7; y += 1) set(x, y, false);
  for (let x = 9; x <= 12; x += 1) for (let y = 8; y <= 18; y += 1) set(x, y, false);
  // The name, each font dot as 2 x 2 printer dots, starting after a 4-dot gap.
  let left = 26;
  for (const letter of "TAVELO") {
    (GLYPHS[letter] ?? []).forEach((row, fontY) => {
      [...row].forEach((cell, fontX) => {
        if (cell !== "#") return;
        for (let dy = 0; dy < 2; dy += 1) {
          for (let dx = 0; dx < 2; dx += 1) set(left + fontX * 2 + dx, 5 + fontY * 2 + dy, true);
        }
      });
    });
    left += 12;
  }
  return dots;
}

function pack(dots: boolean[][]): Uint8Array {
  const rowBytes = WIDTH / 8;
  const data = new Uint8Array(rowBytes * HEIGHT);
  dots.forEach((row, y) =>
    row.forEach((black, x) => {
      if (black) setDot(data, y * rowBytes + (x >> 3), x);
    }),
  );
  return data;
}

export const BRAND_RASTER: LogoRaster = Object.freeze({
  width: WIDTH,
  height: HEIGHT,
  data: pack(drawBrand()),
});
