import { describe, expect, it } from "vitest";
import {
  getPreferredPrinter,
  pickPrinter,
  PREFERRED_PRINTER_KEY,
  PRINTER_CHANGED_EVENT,
  setPreferredPrinter,
} from "./preferredPrinter";

const A = { id: "/dev/rfcomm0", name: "RPP02N", connection: "Bluetooth" };
const B = { id: "/dev/rfcomm1", name: "MTP-II", connection: "Bluetooth" };
const C = { id: "/dev/rfcomm2", name: "Lain", connection: "Bluetooth" };

describe("preferred printer", () => {
  it("remembers the record and announces every change, clearing included", () => {
    let changes = 0;
    const count = () => (changes += 1);
    window.addEventListener(PRINTER_CHANGED_EVENT, count);
    setPreferredPrinter(A);
    expect(getPreferredPrinter()).toEqual(A);
    setPreferredPrinter(null);
    expect(localStorage.getItem(PREFERRED_PRINTER_KEY)).toBeNull();
    expect(getPreferredPrinter()).toBeNull();
    window.removeEventListener(PRINTER_CHANGED_EVENT, count);
    expect(changes).toBe(2);
  });

  it.each(["{broken", '"text"', '{"id":1}'])("reads %j as no printer", (stored) => {
    localStorage.setItem(PREFERRED_PRINTER_KEY, stored);
    expect(getPreferredPrinter()).toBeNull();
  });

  it.each([
    ["the wanted printer", [A, B], B, A, false, B],
    ["the stored preference", [A, B], null, B, false, B],
    ["no stored preference when an explicit pick is required", [A, B], null, B, true, null],
    ["the only printer", [A], null, C, true, A],
    ["nothing among several", [A, B], C, C, false, null],
    ["nothing from an empty list", [], A, A, false, null],
  ])("picks %s", (_, printers, wanted, stored, explicitOnly, expected) => {
    if (stored) setPreferredPrinter(stored);
    expect(pickPrinter(printers, wanted, explicitOnly)).toEqual(expected);
  });
});
