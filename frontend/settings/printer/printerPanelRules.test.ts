import { describe, expect, it } from "vitest";
import type { PrintTransportKind } from "../../printing/transport/printTransport";
import {
  CHOOSE_FROM_LIST,
  CHOOSER_CLOSED,
  connectFailureText,
  connectStep,
  forgetDisabled,
  NOT_FOUND,
  NOT_FOUND_ANDROID,
  selectionAfterListing,
} from "./printerPanelRules";
import { A, B, GONE } from "./samplePrinters";

describe("connectStep", () => {
  it.each<[string, PrintTransportKind, (typeof A)[], typeof A | null, unknown]>([
    ["no printers in the host", "desktop", [], null, { go: false, message: NOT_FOUND }],
    ["no printers on Android", "android", [], null, { go: false, message: NOT_FOUND_ANDROID }],
    [
      "no printers through the agent, a stale selection",
      "agent",
      [],
      GONE,
      { go: false, message: NOT_FOUND },
    ],
    [
      "no granted port in a browser: its chooser picks",
      "browser",
      [],
      null,
      { go: true, target: null, adopt: null },
    ],
    [
      "two printers, none selected",
      "desktop",
      [A, B],
      null,
      { go: false, message: CHOOSE_FROM_LIST },
    ],
    [
      "two printers, the selection no longer listed",
      "android",
      [A, B],
      GONE,
      { go: false, message: CHOOSE_FROM_LIST },
    ],
    ["exactly one printer", "desktop", [A], null, { go: true, target: A, adopt: A }],
    [
      "one printer replacing a stale selection",
      "agent",
      [B],
      GONE,
      { go: true, target: B, adopt: B },
    ],
    ["a listed selection", "desktop", [A, B], B, { go: true, target: B, adopt: null }],
  ])("%s", (_, kind, printers, selection, expected) => {
    expect(connectStep(kind, printers, selection)).toEqual(expected);
  });
});

describe("selectionAfterListing", () => {
  const renamed = { ...A, name: "RPP02N (baru)" };
  it.each<[string, PrintTransportKind, (typeof A)[], typeof A | null, typeof A | null]>([
    ["takes the listed entry of the preferred printer", "desktop", [renamed, B], A, renamed],
    ["keeps a preferred printer that is not listed", "desktop", [B], GONE, GONE],
    ["keeps it in a browser as well", "browser", [], GONE, GONE],
    ["drops it on Android", "android", [B], GONE, null],
    ["has nothing without a preference", "agent", [A], null, null],
  ])("%s", (_, kind, printers, preferred, expected) => {
    expect(selectionAfterListing(kind, printers, preferred)).toEqual(expected);
  });
});

describe("forgetDisabled", () => {
  it.each([
    [false, false, 0, false, true],
    [false, true, 0, false, false],
    [false, false, 2, false, false],
    [false, false, 0, true, false],
    [true, true, 2, true, true],
  ])(
    "disconnecting %s, selection %s, %i listed, connected %s: disabled %s",
    (disconnecting, hasSelection, printerCount, connected, disabled) => {
      expect(forgetDisabled({ disconnecting, hasSelection, printerCount, connected })).toBe(
        disabled,
      );
    },
  );
});

describe("connectFailureText", () => {
  const chooserClosed = new DOMException("No port selected by the user.", "NotFoundError");
  it.each<[PrintTransportKind, unknown, string]>([
    ["browser", chooserClosed, CHOOSER_CLOSED],
    ["desktop", chooserClosed, "No port selected by the user."],
    ["agent", new Error("Printer tidak merespons."), "Printer tidak merespons."],
  ])("in the %s kind", (kind, failure, text) => {
    expect(connectFailureText(kind, failure)).toBe(text);
  });
});
