import type { ChangeEvent } from "react";

/**
 * A file input's change handler that passes the chosen file on. The input is emptied at once,
 * so that choosing the same file again still counts as a choice.
 */
export function takeChosenFile(onChoose: (file: File) => void) {
  return (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (file) onChoose(file);
  };
}
