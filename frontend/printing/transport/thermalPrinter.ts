/** A printer as every print road reports it. */
export interface ThermalPrinter {
  id: string;
  name: string;
  connection: string;
}

export function isThermalPrinter(value: unknown): value is ThermalPrinter {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.id === "string" &&
    typeof record.name === "string" &&
    typeof record.connection === "string"
  );
}
