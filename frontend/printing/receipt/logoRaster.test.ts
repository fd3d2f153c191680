import { describe, expect, it } from "vitest";
import { rasterizeLogo } from "./logoRaster";
import { logoTargetSize } from "./logoImage";

describe("rasterizeLogo", () => {
  it.each([
    ["black at alpha 76", [0, 0, 0, 76], 0x80],
    ["black at alpha 75", [0, 0, 0, 75], 0],
    ["transparent red", [255, 0, 0, 0], 0],
    ["opaque mid grey 179", [179, 179, 179, 255], 0x80],
    ["opaque grey 180", [180, 180, 180, 255], 0],
  ])("decides %s", (_, pixel, byte) => {
    expect([...rasterizeLogo(pixel, 1, 1).data]).toEqual([byte]);
  });

  it("packs rows with the leftmost dot in the high bit and zero padding", () => {
    const black = [0, 0, 0, 255];
    const white = [255, 255, 255, 255];
    const row = [black, white, black, white, white, white, white, white, black];
    const raster = rasterizeLogo([...row, ...row.slice().reverse()].flat(), 9, 2);
    expect([...raster.data]).toEqual([0b10100000, 0b10000000, 0b10000010, 0b10000000]);
  });

  it.each([
    [0, 1, 0],
    [257, 1, 257 * 4],
    [1, 161, 161 * 4],
    [1.5, 1, 6],
    [2, 2, 15],
  ])("refuses %s x %s with %s bytes", (width, height, length) => {
    expect(() => rasterizeLogo(new Uint8Array(length), width, height)).toThrow(
      "Ukuran logo struk tidak valid.",
    );
  });
});

describe("logoTargetSize", () => {
  it.each([
    [100, 50, 100, 50],
    [1024, 512, 256, 128],
    [400, 1600, 40, 160],
    [5000, 1, 256, 1],
  ])("fits %s x %s into %s x %s", (width, height, targetWidth, targetHeight) => {
    expect(logoTargetSize(width, height)).toEqual({ width: targetWidth, height: targetHeight });
  });
});
