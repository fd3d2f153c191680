import { describe, expect, it } from "vitest";
import { DEFAULT_RECEIPT_DESIGN, writeReceiptDesign } from "../../printing/receipt/receiptDesign";
import {
  canSaveDesign,
  designEditorReducer,
  initialEditorState,
  logoButtonLabel,
  saveButtonLabel,
  type DesignEditorAction,
  type DesignEditorState,
} from "./designEditorState";

const LOGO_A = "data:image/png;base64,QUFB";
const LOGO_B = "data:image/png;base64,QkJC";
const STORED = {
  description: "Kopi sejak 2019",
  receiptDesign: {
    paperWidth: 80,
    logoDataUrl: LOGO_A,
    showLogo: false,
    address: "Jl. Melati 5",
    contact: "0812",
    footer: "Sampai jumpa",
  },
};

const apply = (state: DesignEditorState, actions: DesignEditorAction[]) =>
  actions.reduce(designEditorReducer, state);

describe("design editor state", () => {
  it("reads the saved design from metadata given as JSON text", () => {
    const state = initialEditorState(JSON.stringify(STORED));
    expect(state.saved).toEqual({ ...STORED.receiptDesign });
    expect(state.working).toEqual(state.saved);
  });

  const fresh = () => initialEditorState(null);
  it.each<[string, DesignEditorAction[], { canSave: boolean; logo: string; save: string }]>([
    ["untouched", [], { canSave: false, logo: "Unggah logo", save: "Simpan desain" }],
    [
      "an edited address",
      [{ type: "edit", changes: { address: "Jl. Mawar" } }],
      { canSave: true, logo: "Unggah logo", save: "Simpan desain" },
    ],
    [
      "an edit taken back",
      [
        { type: "edit", changes: { paperWidth: 80 } },
        { type: "edit", changes: { paperWidth: 58 } },
      ],
      { canSave: false, logo: "Unggah logo", save: "Simpan desain" },
    ],
    [
      "an edit while a logo is processed",
      [
        { type: "edit", changes: { contact: "0812" } },
        { type: "logoStarted", upload: 1 },
      ],
      { canSave: false, logo: "Memproses…", save: "Simpan desain" },
    ],
    [
      "a prepared logo",
      [
        { type: "logoStarted", upload: 1 },
        { type: "logoPrepared", upload: 1, logoDataUrl: LOGO_A },
      ],
      { canSave: true, logo: "Ganti logo", save: "Simpan desain" },
    ],
    [
      "an edit being saved",
      [
        { type: "edit", changes: { footer: "" } },
        { type: "taskStarted", task: "saving" },
      ],
      { canSave: false, logo: "Unggah logo", save: "Menyimpan…" },
    ],
    [
      "an edit while a sample prints",
      [
        { type: "edit", changes: { footer: "" } },
        { type: "taskStarted", task: "printing" },
      ],
      { canSave: false, logo: "Unggah logo", save: "Simpan desain" },
    ],
  ])("with %s: save enabled and labels", (_, actions, expected) => {
    const state = apply(fresh(), actions);
    expect({
      canSave: canSaveDesign(state),
      logo: logoButtonLabel(state),
      save: saveButtonLabel(state),
    }).toEqual(expected);
  });

  it("keeps the saved answer as both designs and shows the outcome when the task ends", () => {
    const saved = { ...DEFAULT_RECEIPT_DESIGN, address: "Jl. Mawar" };
    const state = apply(fresh(), [
      { type: "edit", changes: { address: "Jl. Mawar\u0007" } },
      { type: "taskStarted", task: "saving" },
      { type: "saved", design: saved },
      { type: "taskFinished", success: "Tersimpan" },
    ]);
    expect(state).toMatchObject({ saved, working: saved, task: null, success: "Tersimpan" });
    expect(canSaveDesign(state)).toBe(false);
    const edited = designEditorReducer(state, { type: "edit", changes: { contact: "x" } });
    expect(edited.success).toBe("");
  });

  const started = (upload: number): DesignEditorAction => ({ type: "logoStarted", upload });
  const prepared = (upload: number, logoDataUrl: string): DesignEditorAction => ({
    type: "logoPrepared",
    upload,
    logoDataUrl,
  });
  const failed = (upload: number): DesignEditorAction => ({
    type: "logoFailed",
    upload,
    message: "File gambar rusak atau tidak didukung.",
  });

  it.each<[string, DesignEditorAction[]]>([
    ["in order", [started(1), started(2), prepared(1, LOGO_A), prepared(2, LOGO_B)]],
    ["the older last", [started(1), started(2), prepared(2, LOGO_B), prepared(1, LOGO_A)]],
    ["the older failing last", [started(1), started(2), prepared(2, LOGO_B), failed(1)]],
  ])("of two quick logo uploads only the second lands, finishing %s", (_, actions) => {
    const state = apply(initialEditorState(STORED), actions);
    expect(state.working).toMatchObject({ logoDataUrl: LOGO_B, showLogo: true });
    expect(state).toMatchObject({ processingLogo: false, error: "" });
  });

  it("stays processing while only the older upload has finished", () => {
    const state = apply(fresh(), [started(1), started(2), prepared(1, LOGO_A)]);
    expect(state.processingLogo).toBe(true);
    expect(state.working.logoDataUrl).toBeNull();
    expect(apply(state, [failed(2)])).toMatchObject({
      processingLogo: false,
      error: "File gambar rusak atau tidak didukung.",
    });
  });

  it("'Desain awal' turns the working copy into the default design that saving then stores", () => {
    const state = apply(initialEditorState(STORED), [
      { type: "taskFinished", success: "Tersimpan" },
      { type: "reset" },
    ]);
    expect(state.working).toEqual(DEFAULT_RECEIPT_DESIGN);
    expect(state.success).toBe("");
    expect(canSaveDesign(state)).toBe(true);
    const written = JSON.parse(writeReceiptDesign(JSON.stringify(STORED), state.working));
    expect(written).toEqual({
      description: STORED.description,
      receiptDesign: DEFAULT_RECEIPT_DESIGN,
    });
  });
});
