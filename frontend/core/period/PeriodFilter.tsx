import { CustomRangePicker } from "./CustomRangePicker";
import { PERIOD_TABS } from "./periodBounds";
import { PeriodTabs } from "./PeriodTabs";
import type { PeriodFilterState } from "./usePeriodFilter";

/** Period tabs of a dated list, with the range picker of the custom period. */
export function PeriodFilter({ filter }: { filter: PeriodFilterState }) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      <PeriodTabs tabs={PERIOD_TABS} value={filter.tab} onValueChange={filter.chooseTab} />
      {filter.tab === "kustom" ? (
        <CustomRangePicker
          range={filter.custom}
          onRangeChange={filter.setCustom}
          open={filter.pickerOpen}
          onOpenChange={filter.setPickerOpen}
        />
      ) : null}
    </div>
  );
}
