import { useState } from "react";
import { CustomRangePicker } from "../core/period/CustomRangePicker";
import type { CustomRange } from "../core/period/periodBounds";
import { PeriodTabs } from "../core/period/PeriodTabs";
import { SUMMARY_PERIODS, type SummaryPeriodId } from "./summaryPeriods";

interface SummaryPeriodPickerProps {
  period: SummaryPeriodId;
  onPeriodChange: (period: SummaryPeriodId) => void;
  chosen: CustomRange;
  onChosenChange: (range: CustomRange) => void;
}

/** The summary's period tabs; the custom period opens its range picker. */
export function SummaryPeriodPicker({
  period,
  onPeriodChange,
  chosen,
  onChosenChange,
}: SummaryPeriodPickerProps) {
  const [pickerOpen, setPickerOpen] = useState(false);
  const choose = (next: SummaryPeriodId) => {
    setPickerOpen(next === "custom");
    onPeriodChange(next);
  };
  return (
    <>
      {period === "custom" ? (
        <CustomRangePicker
          range={chosen}
          onRangeChange={onChosenChange}
          open={pickerOpen}
          onOpenChange={setPickerOpen}
        />
      ) : null}
      <PeriodTabs tabs={SUMMARY_PERIODS} value={period} onValueChange={choose} />
    </>
  );
}
