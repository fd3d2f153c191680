import {
  isDarkPixel,
  MAX_LOGO_HEIGHT,
  MAX_LOGO_WIDTH,
  rasterizeLogo,
  type LogoRaster,
} from "./logoRaster";
import { isStorableLogo, normalizeReceiptDesign } from "./receiptDesign";

// The canvas half of logo handling: decoding, scaling and repainting images in the page.
// The dot rule itself lives in logoRaster.ts, which needs no DOM.

const ACCEPTED_TYPES = ["image/png", "image/jpeg", "image/webp"];
const MAX_UPLOAD_BYTES = 5 * 1024 * 1024;
const MAX_UPLOAD_PIXELS = 16_000_000;
const DECODE_LIMIT_MS = 10_000;
const DECODE_TIMED_OUT = "Logo belum dapat dibaca. Coba unggah gambar lain.";
const DECODE_FAILED = "File gambar rusak atau tidak didukung.";

/** Decodes an image source, abandoning the decoder when it takes too long. */
function decodeImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    const abandon = () => {
      image.onload = null;
      image.onerror = null;
      image.src = "";
    };
    const timer = window.setTimeout(() => {
      abandon();
      reject(new Error(DECODE_TIMED_OUT));
    }, DECODE_LIMIT_MS);
    image.onload = () => {
      window.clearTimeout(timer);
      resolve(image);
    };
    image.onerror = () => {
      window.clearTimeout(timer);
      abandon();
      reject(new Error(DECODE_FAILED));
    };
    image.src = source;
  });
}

function drawOnCanvas(
  image: HTMLImageElement,
  width: number,
  height: number,
  noContextMessage: string,
): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error(noContextMessage);
  context.drawImage(image, 0, 0, width, height);
  return { canvas, context };
}

/** Target size that fits the printer's limits; images only shrink. */
export function logoTargetSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, MAX_LOGO_WIDTH / width, MAX_LOGO_HEIGHT / height);
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

/** Repaints RGBA pixels as opaque black or white by the dot rule, in place. */
function repaintBlackAndWhite(pixels: Uint8ClampedArray): void {
  for (let at = 0; at < pixels.length; at += 4) {
    const shade = isDarkPixel(
      pixels[at] ?? 0,
      pixels[at + 1] ?? 0,
      pixels[at + 2] ?? 0,
      pixels[at + 3] ?? 0,
    )
      ? 0
      : 255;
    pixels[at] = shade;
    pixels[at + 1] = shade;
    pixels[at + 2] = shade;
    pixels[at + 3] = 255;
  }
}

/** Turns a chosen image file into the small black-and-white PNG the design stores. */
export async function prepareLogoUpload(file: File): Promise<string> {
  if (!ACCEPTED_TYPES.includes(file.type) || file.size > MAX_UPLOAD_BYTES) {
    throw new Error("Pilih PNG, JPG, atau WebP maksimal 5 MB.");
  }
  const url = URL.createObjectURL(file);
  try {
    const image = await decodeImage(url);
    const { naturalWidth: width, naturalHeight: height } = image;
    if (width === 0 || height === 0 || width * height > MAX_UPLOAD_PIXELS) {
      throw new Error("Gunakan gambar dengan resolusi maksimal 16 megapiksel.");
    }
    const target = logoTargetSize(width, height);
    const { canvas, context } = drawOnCanvas(
      image,
      target.width,
      target.height,
      "Perangkat tidak dapat memproses logo.",
    );
    const pixels = context.getImageData(0, 0, target.width, target.height);
    repaintBlackAndWhite(pixels.data);
    context.putImageData(pixels, 0, 0);
    const dataUrl = canvas.toDataURL("image/png");
    if (!isStorableLogo(dataUrl)) {
      throw new Error("Logo terlalu rumit. Gunakan gambar yang lebih sederhana.");
    }
    return dataUrl;
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The design's logo as printer dots, or null when the design prints none. */
export async function loadLogoRaster(design: unknown): Promise<LogoRaster | null> {
  const { showLogo, logoDataUrl } = normalizeReceiptDesign(design);
  if (!showLogo || !logoDataUrl) return null;
  const image = await decodeImage(logoDataUrl);
  const { naturalWidth: width, naturalHeight: height } = image;
  if (width === 0 || height === 0 || width > MAX_LOGO_WIDTH || height > MAX_LOGO_HEIGHT) {
    throw new Error("Logo struk tidak valid. Unggah ulang di Pengaturan → Desain Struk.");
  }
  const { context } = drawOnCanvas(
    image,
    width,
    height,
    "Perangkat tidak dapat memproses logo struk.",
  );
  return rasterizeLogo(context.getImageData(0, 0, width, height).data, width, height);
}
