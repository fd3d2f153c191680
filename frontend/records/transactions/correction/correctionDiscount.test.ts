import { describe, expect, it } from "vitest";
import { discountMember, readDiscountText, type DiscountChoice } from "./correctionDiscount";

describe("stored discount read back", () => {
  it.each<[string | null, DiscountChoice]>([
    [null, { mode: "none", value: "" }],
    ["", { mode: "none", value: "" }],
    ["direct:12.5%", { mode: "percent", value: "12.5" }],
    ["direct:10%", { mode: "percent", value: "10" }],
    ["direct:Rp5000", { mode: "amount", value: "5000" }],
    ["direct:Rp2500.5", { mode: "amount", value: "2500.5" }],
    ["HEMAT10", { mode: "code", value: "HEMAT10" }],
    ["direct:abc%", { mode: "code", value: "direct:abc%" }],
    ["direct:Rp", { mode: "code", value: "direct:Rp" }],
  ])("%s", (text, choice) => {
    expect(readDiscountText(text)).toEqual(choice);
  });
});

describe("discount member sent", () => {
  it.each<[DiscountChoice, object]>([
    [{ mode: "percent", value: "12.5" }, { discount_percent: 12.5 }],
    [{ mode: "percent", value: "150" }, { discount_percent: 100 }],
    [{ mode: "percent", value: "0" }, {}],
    [{ mode: "amount", value: "5000" }, { discount_amount: 5000 }],
    [{ mode: "amount", value: "-1" }, {}],
    [{ mode: "amount", value: "" }, {}],
    [{ mode: "code", value: "  HEMAT10 " }, { discount_code: "HEMAT10" }],
    [{ mode: "code", value: "   " }, {}],
    [{ mode: "none", value: "50" }, {}],
  ])("%j", (choice, member) => {
    expect(discountMember(choice)).toEqual(member);
  });
});
