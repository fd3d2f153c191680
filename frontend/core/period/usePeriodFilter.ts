import { useCallback, useMemo, useState } from "react";
import {
  periodBounds,
  periodHeadingSuffix,
  periodQuery,
  type CustomRange,
  type PeriodTab,
} from "./periodBounds";

export interface PeriodFilterState {
  tab: PeriodTab;
  chooseTab: (tab: PeriodTab) => void;
  custom: CustomRange;
  setCustom: (range: CustomRange) => void;
  pickerOpen: boolean;
  setPickerOpen: (open: boolean) => void;
  /** The bounds as ISO texts, ready for the page query and the paging scope. */
  query: { startDate?: string; endDate?: string };
  /** What the heading shows after the screen's description. */
  headingSuffix: string;
}

/** The chosen period of a dated list; it starts on the whole history. */
export function usePeriodFilter(): PeriodFilterState {
  const [tab, setTab] = useState<PeriodTab>("semua");
  const [custom, setCustom] = useState<CustomRange>({});
  const [pickerOpen, setPickerOpen] = useState(false);

  const chooseTab = useCallback((next: PeriodTab) => {
    setTab(next);
    setPickerOpen(next === "kustom");
    // The whole history keeps the chosen days for a return to the custom period.
    if (next !== "kustom" && next !== "semua") setCustom({});
  }, []);

  // "Today" is read from the clock again whenever the choice changes.
  const bounds = useMemo(() => periodBounds(tab, new Date(), custom), [tab, custom]);
  const { startDate, endDate } = periodQuery(bounds);
  const query = useMemo(() => ({ startDate, endDate }), [startDate, endDate]);

  return {
    tab,
    chooseTab,
    custom,
    setCustom,
    pickerOpen,
    setPickerOpen,
    query,
    headingSuffix: periodHeadingSuffix(tab, bounds),
  };
}
