import type { PaperWidth } from "../../printing/receipt/receiptDesign";

export const PREVIEW_HEIGHT_PX = 540;
const CSS_PIXELS_PER_MM = 96 / 25.4;

export interface PreviewScale {
  /** The frame's own width: the paper at its real size on screen. */
  frameWidth: number;
  /** How much the frame is shrunk to fit; never above 1. */
  ratio: number;
  /** The height the box around the shrunk frame takes. */
  boxHeight: number;
}

/** Fits the paper-wide preview into the width available, shrinking it uniformly if needed. */
export function previewScale(paperWidth: PaperWidth, available: number | null): PreviewScale {
  const frameWidth = paperWidth * CSS_PIXELS_PER_MM;
  const ratio = available === null || available <= 0 ? 1 : Math.min(1, available / frameWidth);
  return { frameWidth, ratio, boxHeight: PREVIEW_HEIGHT_PX * ratio };
}
