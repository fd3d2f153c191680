import { useCallback, useEffect, useState } from "react";
import { fetchDiscountByCode, type Discount } from "../../core/api/discounts";
import type { DiscountChoice } from "../../core/pricing/pricing";

export const CODE_INVALID = "Kode diskon tidak valid";
const LOOKUP_DELAY_MS = 500;

export type DiscountMode = "kode" | "direct";
export type DirectKind = "percent" | "amount";

export interface DiscountState {
  mode: DiscountMode;
  codeText: string;
  /** The discount found for `validatedFor`, the trimmed code it was looked up with. */
  validated: Discount | null;
  validatedFor: string;
  codeError: string;
  checking: boolean;
  directKind: DirectKind;
  directValue: number | null;
}

const RESET: DiscountState = {
  mode: "kode",
  codeText: "",
  validated: null,
  validatedFor: "",
  codeError: "",
  checking: false,
  directKind: "percent",
  directValue: 0,
};

export interface DiscountControls {
  state: DiscountState;
  /** The discount as pricing counts it. */
  choice: DiscountChoice;
  /** Whether the typed code is still unchecked, being checked, or was refused. */
  codeUnconfirmed: boolean;
  setMode(mode: DiscountMode): void;
  setCodeText(text: string): void;
  setDirectKind(kind: DirectKind): void;
  setDirectValue(value: number | null): void;
  reset(): void;
}

/** The screen's one discount: a code looked up after typing pauses, or a direct cut. */
export function useDiscountState(): DiscountControls {
  const [state, setState] = useState<DiscountState>(RESET);
  const { mode, codeText } = state;

  useEffect(() => {
    if (mode !== "kode") return;
    const code = codeText.trim();
    if (!code) {
      setState((s) => ({
        ...s,
        validated: null,
        validatedFor: "",
        codeError: "",
        checking: false,
      }));
      return;
    }
    // A newer keystroke (or leaving the tab) cancels the wait and any lookup under way.
    const controller = new AbortController();
    const timer = window.setTimeout(() => {
      setState((s) => ({ ...s, checking: true }));
      fetchDiscountByCode(code, controller.signal).then(
        (discount) => {
          if (controller.signal.aborted) return;
          setState((s) => ({
            ...s,
            validated: discount,
            validatedFor: code,
            codeError: "",
            checking: false,
          }));
        },
        () => {
          if (controller.signal.aborted) return;
          setState((s) => ({
            ...s,
            validated: null,
            validatedFor: "",
            codeError: CODE_INVALID,
            checking: false,
          }));
        },
      );
    }, LOOKUP_DELAY_MS);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
      setState((s) => (s.checking ? { ...s, checking: false } : s));
    };
  }, [mode, codeText]);

  const choice: DiscountChoice =
    mode === "kode"
      ? { mode: "kode", discount: state.validated }
      : { mode: "direct", kind: state.directKind, value: state.directValue };

  const trimmed = codeText.trim();
  const codeUnconfirmed =
    mode === "kode" &&
    trimmed !== "" &&
    (state.checking ||
      state.codeError !== "" ||
      !state.validated ||
      state.validatedFor !== trimmed);

  return {
    state,
    choice,
    codeUnconfirmed,
    setMode: useCallback((next: DiscountMode) => {
      setState((s) => {
        if (s.mode === next) return s;
        return next === "direct"
          ? { ...s, mode: next, codeText: "", validated: null, validatedFor: "", codeError: "" }
          : { ...s, mode: next, directValue: 0 };
      });
    }, []),
    setCodeText: useCallback((text: string) => setState((s) => ({ ...s, codeText: text })), []),
    setDirectKind: useCallback(
      (kind: DirectKind) => setState((s) => ({ ...s, directKind: kind, directValue: 0 })),
      [],
    ),
    setDirectValue: useCallback(
      (value: number | null) => setState((s) => ({ ...s, directValue: value })),
      [],
    ),
    reset: useCallback(() => setState(RESET), []),
  };
}
