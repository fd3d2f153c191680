import { useCallback, useEffect, useReducer, useRef } from "react";
import { fetchOrganization, updateOrganization } from "../../core/api/organizations";
import { printReceipt } from "../../printing/printReceipt";
import { prepareLogoUpload } from "../../printing/receipt/logoImage";
import {
  readReceiptDesign,
  writeReceiptDesign,
  type ReceiptDesign,
} from "../../printing/receipt/receiptDesign";
import { designEditorReducer, initialEditorState, type EditorTask } from "./designEditorState";
import { SAMPLE_SALE } from "./sampleSale";

const DESIGN_SAVED = "Desain struk tersimpan untuk toko ini.";
const DESIGN_NOT_SAVED =
  "Desain belum dapat disimpan atau dimuat ulang. Periksa koneksi lalu coba lagi.";
const LOGO_UNREADABLE = "Logo belum dapat dibaca.";
const SAMPLE_NOT_PRINTED = "Contoh struk belum dapat dicetak.";

/** The store the editor works on, as the store list holds it. */
export interface DesignStore {
  id: string;
  name: string;
  metadata: unknown;
}

function messageOf(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message ? failure.message : fallback;
}

/**
 * The receipt design editor of one store. Every answer that arrives after the editor has gone
 * is dropped; the settings screen builds a new editor for another user or store.
 */
export function useReceiptDesignEditor(
  store: DesignStore,
  refreshOrganizations: (wantedId?: string) => Promise<void>,
) {
  const [state, dispatch] = useReducer(designEditorReducer, store.metadata, initialEditorState);
  const shown = useRef(true);
  const uploads = useRef(0);
  // Two presses within one task both see the idle state; this lets only the first through.
  const running = useRef(false);
  const isShown = useCallback(() => shown.current, []);

  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const edit = (changes: Partial<ReceiptDesign>) => dispatch({ type: "edit", changes });
  const reset = () => dispatch({ type: "reset" });

  const chooseLogo = async (file: File) => {
    uploads.current += 1;
    const upload = uploads.current;
    dispatch({ type: "logoStarted", upload });
    try {
      const logoDataUrl = await prepareLogoUpload(file);
      if (shown.current) dispatch({ type: "logoPrepared", upload, logoDataUrl });
    } catch (failure) {
      if (shown.current) {
        dispatch({ type: "logoFailed", upload, message: messageOf(failure, LOGO_UNREADABLE) });
      }
    }
  };

  const run = async (
    task: EditorTask,
    work: () => Promise<void>,
    success: string,
    failureText: (failure: unknown) => string,
  ) => {
    if (running.current) return;
    running.current = true;
    dispatch({ type: "taskStarted", task });
    try {
      await work();
      if (shown.current) dispatch({ type: "taskFinished", success });
    } catch (failure) {
      if (shown.current) dispatch({ type: "taskFinished", error: failureText(failure) });
    } finally {
      running.current = false;
    }
  };

  const save = () => {
    const design = state.working;
    return run(
      "saving",
      async () => {
        // Read afresh so that whatever another device wrote meanwhile, such as the store's
        // description, is kept; only the design member is replaced.
        const fresh = await fetchOrganization(store.id);
        if (!shown.current) return;
        const updated = await updateOrganization(store.id, {
          metadata: writeReceiptDesign(fresh.metadata, design),
        });
        if (!shown.current) return;
        dispatch({ type: "saved", design: readReceiptDesign(updated.metadata) });
        await refreshOrganizations(store.id);
      },
      DESIGN_SAVED,
      () => DESIGN_NOT_SAVED,
    );
  };

  const printSample = () => {
    const design = state.working;
    return run(
      "printing",
      () => printReceipt(SAMPLE_SALE, store.name, design, isShown),
      "",
      (failure) => messageOf(failure, SAMPLE_NOT_PRINTED),
    );
  };

  return { state, edit, reset, chooseLogo, save, printSample };
}
