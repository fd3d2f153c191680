import { useLayoutEffect, useMemo, useRef, useState } from "react";
import { receiptHtmlDocument } from "../../printing/html/receiptHtml";
import type { ReceiptDesign } from "../../printing/receipt/receiptDesign";
import { PREVIEW_HEIGHT_PX, previewScale } from "./previewScale";
import { SAMPLE_SALE } from "./sampleSale";

interface ReceiptPreviewProps {
  storeName: string;
  design: ReceiptDesign;
}

/** The width of an element, kept up to date as the layout changes. */
function useObservedWidth<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

function previewDocument(
  storeName: string,
  design: ReceiptDesign,
): { html: string } | { error: string } {
  try {
    return { html: receiptHtmlDocument(SAMPLE_SALE, storeName, design) };
  } catch (failure) {
    return { error: failure instanceof Error ? failure.message : String(failure) };
  }
}

/**
 * The sample sale as the HTML receipt of the working design. The frame runs nothing and reaches
 * nothing of the page: it only shows the document it is given.
 */
export function ReceiptPreview({ storeName, design }: ReceiptPreviewProps) {
  const box = useObservedWidth<HTMLDivElement>();
  const preview = useMemo(() => previewDocument(storeName, design), [storeName, design]);
  const { frameWidth, ratio, boxHeight } = previewScale(design.paperWidth, box.width);

  return (
    <section aria-label="Pratinjau struk" className="flex min-w-0 flex-col gap-3">
      <div>
        <h3 className="text-base font-bold">Pratinjau struk</h3>
        <p className="text-sm text-muted-foreground">
          {`Data contoh · kertas ${design.paperWidth} mm`}
        </p>
      </div>
      <div className="rounded-md border bg-muted/40 p-3">
        <div ref={box.ref} className="w-full overflow-hidden" style={{ height: boxHeight }}>
          {"html" in preview ? (
            <iframe
              title="Pratinjau desain struk"
              sandbox=""
              srcDoc={preview.html}
              className="mx-auto block border-0 bg-white"
              style={{
                width: frameWidth,
                height: PREVIEW_HEIGHT_PX,
                transform: ratio < 1 ? `scale(${ratio})` : undefined,
                transformOrigin: "top left",
              }}
            />
          ) : (
            <p className="p-4 text-sm text-muted-foreground">{preview.error}</p>
          )}
        </div>
      </div>
    </section>
  );
}
