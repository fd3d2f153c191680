import { useId, type ReactElement, type ReactNode } from "react";
import { cloneElement } from "react";
import { cn } from "./cn";
import { Label } from "./Label";

interface FieldProps {
  label: ReactNode;
  /** Small mark beside the label, such as "Opsional". */
  labelNote?: ReactNode;
  hint?: ReactNode;
  /** Shown instead of the hint and marks the control invalid. */
  error?: ReactNode;
  className?: string;
  /** One form control; it receives id, aria-describedby and aria-invalid. */
  children: ReactElement<Record<string, unknown>>;
}

/** A label, one control and its hint or error, wired together for assistive technology. */
export function Field({ label, labelNote, hint, error, className, children }: FieldProps) {
  const id = useId();
  const controlId = (children.props.id as string | undefined) ?? `${id}-control`;
  const noteId = `${id}-note`;
  const note = error ?? hint;
  const control = cloneElement(children, {
    id: controlId,
    "aria-describedby": note ? noteId : undefined,
    "aria-invalid": error ? true : undefined,
  });
  return (
    <div className={cn("flex flex-col gap-2", className)}>
      <div className="flex items-center gap-2">
        <Label htmlFor={controlId}>{label}</Label>
        {labelNote ? (
          <span className="text-xs font-medium text-muted-foreground">{labelNote}</span>
        ) : null}
      </div>
      {control}
      {note ? (
        <p
          id={noteId}
          className={cn("text-xs", error ? "font-medium text-danger" : "text-muted-foreground")}
        >
          {note}
        </p>
      ) : null}
    </div>
  );
}
