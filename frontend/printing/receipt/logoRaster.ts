// The 1-bit image a printer prints, and the GS v 0 command that carries it.

export interface LogoRaster {
  width: number;
  height: number;
  /** Rows of ceil(width / 8) bytes; the most significant bit is the leftmost dot, 1 is black. */
  data: Uint8Array;
}

export const MAX_LOGO_WIDTH = 256;
export const MAX_LOGO_HEIGHT = 160;
const DARKNESS_THRESHOLD = 180;

/** Sets dot `x` (of its row) in the byte at `index`. */
export function setDot(data: Uint8Array, index: number, x: number): void {
  data[index] = (data[index] ?? 0) | (0x80 >> (x & 7));
}

function rasterRowBytes(width: number): number {
  return Math.ceil(width / 8);
}

function withinLimits(width: number, height: number): boolean {
  return (
    Number.isInteger(width) &&
    Number.isInteger(height) &&
    width >= 1 &&
    width <= MAX_LOGO_WIDTH &&
    height >= 1 &&
    height <= MAX_LOGO_HEIGHT
  );
}

/**
 * Whether one RGBA pixel prints black; transparency blends towards white paper. Worked in
 * whole numbers (everything times 255 000) so that the threshold itself never rounds.
 */
export function isDarkPixel(red: number, green: number, blue: number, alpha: number): boolean {
  const scaledLuminance = (299 * red + 587 * green + 114 * blue) * alpha + 255_000 * (255 - alpha);
  return scaledLuminance < DARKNESS_THRESHOLD * 255_000;
}

export function rasterizeLogo(
  pixels: ArrayLike<number>,
  width: number,
  height: number,
): LogoRaster {
  if (!withinLimits(width, height) || pixels.length !== width * height * 4) {
    throw new Error("Ukuran logo struk tidak valid.");
  }
  const rowBytes = rasterRowBytes(width);
  const data = new Uint8Array(rowBytes * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const at = (y * width + x) * 4;
      if (
        isDarkPixel(pixels[at] ?? 0, pixels[at + 1] ?? 0, pixels[at + 2] ?? 0, pixels[at + 3] ?? 0)
      ) {
        setDot(data, y * rowBytes + (x >> 3), x);
      }
    }
  }
  return { width, height, data };
}

/** GS v 0 in normal mode, followed by a line feed. */
export function rasterCommand(raster: LogoRaster): number[] {
  const rowBytes = rasterRowBytes(raster.width);
  const valid =
    withinLimits(raster.width, raster.height) && raster.data.length === rowBytes * raster.height;
  if (!valid) throw new Error("Logo struk tidak valid.");
  return [
    29,
    118,
    48,
    0,
    rowBytes & 0xff,
    rowBytes >> 8,
    raster.height & 0xff,
    raster.height >> 8,
    ...raster.data,
    10,
  ];
}
