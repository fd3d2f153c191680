import { forwardRef, type InputHTMLAttributes } from "react";
import { groupRupiahDigits } from "../format/money";
import { cn } from "./cn";
import { Input } from "./Input";

type NativeProps = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type">;

interface CurrencyInputProps extends NativeProps {
  /** Whole Rupiah, or null while the field is empty. */
  value: number | null;
  onValueChange: (value: number | null) => void;
}

/** Reads the digits of what was typed; anything else (dots, letters) is dropped. */
export function parseRupiahInput(text: string): number | null {
  const digits = text.replace(/\D/g, "").replace(/^0+(?=\d)/, "");
  if (!digits) return null;
  const value = Number(digits);
  return Number.isSafeInteger(value) ? value : null;
}

/** A Rupiah amount field: "Rp" in front, the number grouped for id-ID as it is typed. */
export const CurrencyInput = forwardRef<HTMLInputElement, CurrencyInputProps>(
  ({ value, onValueChange, className, ...props }, ref) => (
    <div className="relative">
      <span className="pointer-events-none absolute inset-y-0 left-3 flex items-center text-sm font-semibold text-muted-foreground">
        Rp
      </span>
      <Input
        ref={ref}
        inputMode="numeric"
        autoComplete="off"
        className={cn("pl-10 tabular-nums", className)}
        value={value === null ? "" : groupRupiahDigits(value)}
        onChange={(event) => onValueChange(parseRupiahInput(event.target.value))}
        {...props}
      />
    </div>
  ),
);
CurrencyInput.displayName = "CurrencyInput";
