import {
  DEFAULT_RECEIPT_DESIGN,
  readReceiptDesign,
  type ReceiptDesign,
} from "../../printing/receipt/receiptDesign";

// The design editor's state as one reducer, so that its rules (what an edit clears, which logo
// upload may land, when saving is allowed) hold whatever order the answers arrive in.

export type EditorTask = "saving" | "printing";

export interface DesignEditorState {
  /** The design as the store holds it, normalised. */
  saved: ReceiptDesign;
  /** The design being edited; what the preview and the sample print show. */
  working: ReceiptDesign;
  task: EditorTask | null;
  processingLogo: boolean;
  /** Identifies the latest logo upload; only its result may land. */
  latestUpload: number;
  error: string;
  success: string;
}

export type DesignEditorAction =
  | { type: "edit"; changes: Partial<ReceiptDesign> }
  | { type: "reset" }
  | { type: "logoStarted"; upload: number }
  | { type: "logoPrepared"; upload: number; logoDataUrl: string }
  | { type: "logoFailed"; upload: number; message: string }
  | { type: "taskStarted"; task: EditorTask }
  | { type: "saved"; design: ReceiptDesign }
  | { type: "taskFinished"; error?: string; success?: string };

export function initialEditorState(metadata: unknown): DesignEditorState {
  const saved = readReceiptDesign(metadata);
  return {
    saved,
    working: saved,
    task: null,
    processingLogo: false,
    latestUpload: 0,
    error: "",
    success: "",
  };
}

export function designEditorReducer(
  state: DesignEditorState,
  action: DesignEditorAction,
): DesignEditorState {
  switch (action.type) {
    case "edit":
      return { ...state, working: { ...state.working, ...action.changes }, success: "" };
    case "reset":
      return { ...state, working: { ...DEFAULT_RECEIPT_DESIGN }, success: "" };
    case "logoStarted":
      return {
        ...state,
        latestUpload: action.upload,
        processingLogo: true,
        error: "",
        success: "",
      };
    case "logoPrepared":
      if (action.upload !== state.latestUpload) return state;
      return {
        ...state,
        working: { ...state.working, logoDataUrl: action.logoDataUrl, showLogo: true },
        processingLogo: false,
      };
    case "logoFailed":
      if (action.upload !== state.latestUpload) return state;
      return { ...state, error: action.message, processingLogo: false };
    case "taskStarted":
      return { ...state, task: action.task, error: "", success: "" };
    case "saved":
      return { ...state, saved: action.design, working: action.design };
    case "taskFinished":
      return {
        ...state,
        task: null,
        error: action.error ?? "",
        success: action.success ?? "",
      };
  }
}

function designChanged(state: DesignEditorState): boolean {
  return JSON.stringify(state.working) !== JSON.stringify(state.saved);
}

/** Saving, printing a sample and processing a logo each lock the whole editor. */
export function editorBusy(state: DesignEditorState): boolean {
  return state.task !== null || state.processingLogo;
}

export function canSaveDesign(state: DesignEditorState): boolean {
  return designChanged(state) && !editorBusy(state);
}

export function logoButtonLabel(state: DesignEditorState): string {
  if (state.processingLogo) return "Memproses…";
  return state.working.logoDataUrl ? "Ganti logo" : "Unggah logo";
}

export function saveButtonLabel(state: DesignEditorState): string {
  return state.task === "saving" ? "Menyimpan…" : "Simpan desain";
}
