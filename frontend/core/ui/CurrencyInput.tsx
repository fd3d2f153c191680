import { forwardRef, useState, type InputHTMLAttributes } from "react";
import { groupRupiahDigits } from "../format/money";
import { readRupiahText } from "../format/rupiahText";
import { cn } from "./cn";
import { Input } from "./Input";

type NativeProps = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type">;

interface CurrencyInputProps extends NativeProps {
  /** Rupiah (at most two decimals), or null while the field is empty or unreadable. */
  value: number | null;
  onValueChange: (value: number | null) => void;
}

interface Typed {
  text: string;
  /** The value last reported for `text`, to tell the form's own changes from the typing. */
  value: number | null;
  message: string;
}

const shown = (value: number | null): Typed => ({
  text: value === null ? "" : groupRupiahDigits(value),
  value,
  message: "",
});

/**
 * A Rupiah amount field: "Rp" in front, typed in the id-ID form and grouped once the field is
 * left. Text that is no amount reports null and says why under the field.
 */
export const CurrencyInput = forwardRef<HTMLInputElement, CurrencyInputProps>(
  ({ value, onValueChange, onBlur, className, ...props }, ref) => {
    const [typed, setTyped] = useState<Typed>(() => shown(value));
    const [left, setLeft] = useState(false);
    // The form set another amount (filled, cleared): show it instead of the typing.
    if (typed.value !== value) setTyped(shown(value));

    return (
      <div className="flex flex-col gap-1">
        <div className="relative">
          <span className="pointer-events-none absolute inset-y-0 left-3 flex items-center text-sm font-semibold text-muted-foreground">
            Rp
          </span>
          <Input
            ref={ref}
            inputMode="decimal"
            autoComplete="off"
            className={cn("pl-10 tabular-nums", className)}
            value={typed.text}
            onChange={(event) => {
              const text = event.target.value;
              const reading = readRupiahText(text);
              const next = reading.ok ? reading.value : null;
              setTyped({ text, value: next, message: reading.ok ? "" : reading.message });
              setLeft(false);
              onValueChange(next);
            }}
            onBlur={(event) => {
              setLeft(true);
              if (!typed.message) setTyped(shown(typed.value));
              onBlur?.(event);
            }}
            {...props}
            aria-invalid={typed.message && left ? true : props["aria-invalid"]}
          />
        </div>
        {typed.message && left ? (
          <p role="alert" className="text-xs font-medium text-danger">
            {typed.message}
          </p>
        ) : null}
      </div>
    );
  },
);
CurrencyInput.displayName = "CurrencyInput";
