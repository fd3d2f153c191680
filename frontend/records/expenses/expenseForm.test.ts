import { describe, expect, it } from "vitest";
import type { Expense } from "../../core/api/expenses";
import {
  expenseChanges,
  expenseFormOf,
  expenseInput,
  expensePaymentLabel,
  expenseRefusal,
  newExpenseForm,
  unlistedChoice,
  type ExpenseForm,
} from "./expenseForm";

const STORED: Expense = {
  id: 7,
  amount: 25000,
  description: "Listrik",
  date: "2026-03-14T00:00:00.000Z",
  category: "tagihan",
  payment_method: "kartu",
};

const COMPLETE: ExpenseForm = {
  amount: 25000,
  description: "Listrik",
  date: "2026-03-14",
  category: "tagihan",
  paymentMethod: "kartu",
};

describe("expense form", () => {
  it("starts a new expense at 0 on today's UTC date with no choices", () => {
    // 00:30 on 15 March in Jakarta is still 14 March in UTC.
    expect(newExpenseForm(new Date("2026-03-14T17:30:00.000Z"))).toEqual({
      amount: 0,
      description: "",
      date: "2026-03-14",
      category: "",
      paymentMethod: "",
    });
  });

  it("fills from a stored expense with its UTC calendar date", () => {
    expect(expenseFormOf(STORED)).toEqual(COMPLETE);
    expect(
      expenseFormOf({
        ...STORED,
        date: "2026-03-14T23:30:00.000Z",
        category: null as unknown as Expense["category"],
      }),
    ).toMatchObject({ date: "2026-03-14", category: "" });
  });

  it("leaves a stored choice that left the lists unchosen and names it", () => {
    const old = {
      ...STORED,
      category: "hiburan",
      payment_method: "transfer_bank",
    } as unknown as Expense;
    expect(expenseFormOf(old)).toEqual({ ...COMPLETE, category: "", paymentMethod: "" });
    expect(unlistedChoice(old.category, [{ value: "tagihan" }])).toBe("hiburan");
    expect(unlistedChoice("tagihan", [{ value: "tagihan" }])).toBeNull();
    expect(unlistedChoice(null, [{ value: "tagihan" }])).toBeNull();
  });

  const MISSING = "Harap isi semua field yang wajib: ";
  it.each<[string, Partial<ExpenseForm>, string]>([
    ["complete", {}, ""],
    ["amount 0", { amount: 0 }, ""],
    ["amount with cents", { amount: 1500.5 }, ""],
    ["no amount", { amount: null }, `${MISSING}Jumlah`],
    ["empty description", { description: "" }, `${MISSING}Deskripsi`],
    ["description of spaces", { description: "   " }, `${MISSING}Deskripsi`],
    ["no date", { date: "" }, `${MISSING}Tanggal`],
    ["a date that does not exist", { date: "2026-02-30" }, `${MISSING}Tanggal`],
    ["no category", { category: "" }, `${MISSING}Kategori`],
    ["category outside the list", { category: "hiburan" }, `${MISSING}Kategori`],
    ["no payment method", { paymentMethod: "" }, `${MISSING}Metode Pembayaran`],
    ["payment method outside the list", { paymentMethod: "emas" }, `${MISSING}Metode Pembayaran`],
    ["nothing chosen", { category: "", paymentMethod: "" }, `${MISSING}Kategori`],
  ])("%s -> %j", (_name, change, refusal) => {
    expect(expenseRefusal({ ...COMPLETE, ...change })).toBe(refusal);
  });

  it("creates with the chosen day as midnight UTC", () => {
    expect(expenseInput(COMPLETE)).toEqual({
      amount: 25000,
      description: "Listrik",
      date: "2026-03-14T00:00:00.000Z",
      category: "tagihan",
      payment_method: "kartu",
    });
  });

  it.each<[string, Partial<ExpenseForm>, object]>([
    ["nothing changed", {}, {}],
    ["amount", { amount: 30000 }, { amount: 30000 }],
    ["description", { description: "Air" }, { description: "Air" }],
    ["date", { date: "2026-03-15" }, { date: "2026-03-15T00:00:00.000Z" }],
    ["category", { category: "operasional" }, { category: "operasional" }],
    ["payment method", { paymentMethod: "qris" }, { payment_method: "qris" }],
  ])("editing %s sends only that", (_name, change, body) => {
    expect(expenseChanges(STORED, { ...COMPLETE, ...change })).toEqual(body);
  });

  it.each<[string | null, string]>([
    ["kartu", "Kartu"],
    ["transfer", "Transfer"],
    ["transfer_bank", "transfer_bank"],
    [null, "-"],
  ])("table payment label of %s is %s", (method, label) => {
    expect(expensePaymentLabel(method)).toBe(label);
  });
});
