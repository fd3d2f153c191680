import type { ReactNode } from "react";
import { ExportMenu, type ExportFormat } from "../export/ExportMenu";
import { SearchBox } from "./SearchBox";

interface ListToolRowProps {
  searchLabel: string;
  searchPlaceholder: string;
  search: string;
  onSearchChange: (value: string) => void;
  exporting: boolean;
  rowsRead: number;
  /** No export while the list is loading or empty. */
  exportUnavailable: boolean;
  onExport: (format: ExportFormat) => void;
  /** The screen's own buttons after the export menu, such as "Tambah". */
  children?: ReactNode;
}

/** A list screen's row of search, export menu and the screen's own buttons. */
export function ListToolRow(props: ListToolRowProps) {
  return (
    <div className="flex flex-col gap-2 sm:flex-row sm:items-center">
      <SearchBox
        label={props.searchLabel}
        placeholder={props.searchPlaceholder}
        value={props.search}
        onChange={props.onSearchChange}
      />
      <ExportMenu
        exporting={props.exporting}
        rowsRead={props.rowsRead}
        unavailable={props.exportUnavailable}
        onExport={props.onExport}
      />
      {props.children}
    </div>
  );
}
