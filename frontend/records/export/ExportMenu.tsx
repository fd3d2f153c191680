import { ChevronDown, Download } from "lucide-react";
import { Button } from "../../core/ui/Button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "../../core/ui/DropdownMenu";

export type ExportFormat = "csv" | "xlsx" | "pdf";

const ITEMS: readonly { id: ExportFormat; label: string }[] = [
  { id: "csv", label: "Export to CSV" },
  { id: "xlsx", label: "Export to XLSX" },
  { id: "pdf", label: "Export to PDF" },
];

interface ExportMenuProps {
  exporting: boolean;
  rowsRead: number;
  /** The list is empty or still loading. */
  unavailable: boolean;
  onExport: (format: ExportFormat) => void;
}

/** "Export" with its three formats; while a report is read it counts the rows read so far. */
export function ExportMenu({ exporting, rowsRead, unavailable, onExport }: ExportMenuProps) {
  return (
    <div className="flex items-center gap-2">
      <DropdownMenu>
        <DropdownMenuTrigger asChild disabled={exporting || unavailable}>
          <Button variant="outline" aria-busy={exporting}>
            <Download aria-hidden="true" />
            {exporting ? "Mengunduh…" : "Export"}
            <ChevronDown aria-hidden="true" />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          {ITEMS.map((item) => (
            <DropdownMenuItem key={item.id} onSelect={() => onExport(item.id)}>
              {item.label}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      {exporting ? (
        <span role="status" className="whitespace-nowrap text-xs text-muted-foreground">
          {rowsRead.toLocaleString("id-ID")} baris dibaca
        </span>
      ) : null}
    </div>
  );
}
