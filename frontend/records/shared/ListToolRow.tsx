import type { ReactNode } from "react";
import { ExportMenu } from "../export/ExportMenu";
import type { ReportExport } from "../export/useReportExport";
import { SearchBox } from "./SearchBox";

interface SearchedList {
  search: string;
  setSearch: (value: string) => void;
  loading: boolean;
  total: number;
}

interface ListToolRowProps {
  searchLabel: string;
  searchPlaceholder: string;
  list: SearchedList;
  exporter: Pick<ReportExport, "exporting" | "rowsRead" | "exportAs">;
  /** The screen's own buttons after the export menu, such as "Tambah". */
  children?: ReactNode;
}

/** A list screen's row of search, export menu and the screen's own buttons. */
export function ListToolRow({
  searchLabel,
  searchPlaceholder,
  list,
  exporter,
  children,
}: ListToolRowProps) {
  return (
    <div className="flex flex-col gap-2 sm:flex-row sm:items-center">
      <SearchBox
        label={searchLabel}
        placeholder={searchPlaceholder}
        value={list.search}
        onChange={list.setSearch}
      />
      <ExportMenu
        exporting={exporter.exporting}
        rowsRead={exporter.rowsRead}
        // Nothing to export while the list loads or holds no rows.
        unavailable={list.loading || list.total === 0}
        onExport={exporter.exportAs}
      />
      {children}
    </div>
  );
}
