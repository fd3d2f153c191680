import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { CurrencyInput } from "./CurrencyInput";

/** A form holding one amount, showing what it holds. */
function Form({ start }: { start: number | null }) {
  const [amount, setAmount] = useState<number | null>(start);
  return (
    <>
      <CurrencyInput aria-label="Harga" value={amount} onValueChange={setAmount} />
      <output aria-label="nilai">{JSON.stringify(amount)}</output>
      <button type="button" onClick={() => setAmount(0)}>
        Kosongkan
      </button>
    </>
  );
}

const held = () => JSON.parse(screen.getByLabelText("nilai").textContent ?? "") as unknown;

describe("CurrencyInput", () => {
  it.each<[string, number | null, string]>([
    ["1500,50", 1500.5, "1.500,5"],
    ["1.500", 1500, "1.500"],
    ["250000", 250000, "250.000"],
    ["0,99", 0.99, "0,99"],
  ])("typing %j holds %j and shows %j once left", async (text, value, grouped) => {
    const user = userEvent.setup();
    render(<Form start={null} />);
    await user.type(screen.getByLabelText("Harga"), text);
    expect(held()).toBe(value);
    await user.tab();
    expect(screen.getByLabelText("Harga")).toHaveValue(grouped);
  });

  it("editing a stored amount with decimals keeps its size", async () => {
    const user = userEvent.setup();
    render(<Form start={1500.5} />);
    const field = screen.getByLabelText("Harga");
    expect(field).toHaveValue("1.500,5");
    await user.type(field, "0");
    expect(held()).toBe(1500.5);
    await user.type(field, "{Backspace}{Backspace}{Backspace}");
    expect(held()).toBe(1500);
  });

  it("refuses a decimal point with a clear text once the field is left", async () => {
    const user = userEvent.setup();
    render(<Form start={null} />);
    await user.type(screen.getByLabelText("Harga"), "1500.50");
    expect(held()).toBe(null);
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    await user.tab();
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Gunakan koma untuk desimal dan titik untuk ribuan, misalnya 1.500,50.",
    );
    expect(screen.getByLabelText("Harga")).toHaveValue("1500.50");
  });

  it("shows an amount the form sets itself", async () => {
    const user = userEvent.setup();
    render(<Form start={null} />);
    await user.type(screen.getByLabelText("Harga"), "12,5");
    await user.click(screen.getByRole("button", { name: "Kosongkan" }));
    expect(screen.getByLabelText("Harga")).toHaveValue("0");
  });
});
