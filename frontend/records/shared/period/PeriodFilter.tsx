import { CalendarDays } from "lucide-react";
import { DayPicker } from "react-day-picker";
import { id as indonesian } from "react-day-picker/locale";
import "react-day-picker/style.css";
import { formatDateTime } from "../../../core/format/dateTime";
import { Button } from "../../../core/ui/Button";
import { Popover, PopoverContent, PopoverTrigger } from "../../../core/ui/Popover";
import { Tabs, TabsList, TabsTrigger } from "../../../core/ui/Tabs";
import { nextCustomRange, PERIOD_TABS, type CustomRange, type PeriodTab } from "./periodBounds";
import type { PeriodFilterState } from "./usePeriodFilter";

const YEARS_BACK = 10;

const PICKER_LABELS = {
  labelYearDropdown: () => "Pilih tahun",
  labelPrevious: () => "Bulan sebelumnya",
  labelNext: () => "Bulan berikutnya",
};

function chosenDaysText({ from, to }: CustomRange): string {
  if (!from) return "Pilih tanggal";
  const first = formatDateTime(from, "date");
  return to ? `${first} - ${formatDateTime(to, "date")}` : `${first} - …`;
}

/** Period tabs of a dated list, with the range picker of the custom period. */
export function PeriodFilter({ filter }: { filter: PeriodFilterState }) {
  const thisYear = new Date().getFullYear();
  return (
    <div className="flex flex-wrap items-center gap-2">
      <Tabs value={filter.tab} onValueChange={(value) => filter.chooseTab(value as PeriodTab)}>
        <TabsList aria-label="Periode Waktu">
          {PERIOD_TABS.map((tab) => (
            <TabsTrigger key={tab.value} value={tab.value}>
              {tab.label}
            </TabsTrigger>
          ))}
        </TabsList>
      </Tabs>
      {filter.tab === "kustom" ? (
        <Popover open={filter.pickerOpen} onOpenChange={filter.setPickerOpen}>
          <PopoverTrigger asChild>
            <Button variant="outline" size="sm" aria-label="Periode kustom">
              <CalendarDays aria-hidden="true" />
              {chosenDaysText(filter.custom)}
            </Button>
          </PopoverTrigger>
          {/* The tab that opened the picker takes the focus right after; that is no reason to close. */}
          <PopoverContent onFocusOutside={(event) => event.preventDefault()}>
            <DayPicker
              aria-label="Pilih periode kustom"
              mode="range"
              locale={indonesian}
              captionLayout="dropdown-years"
              startMonth={new Date(thisYear - YEARS_BACK, 0)}
              endMonth={new Date(thisYear, 11)}
              defaultMonth={filter.custom.from}
              selected={
                filter.custom.from ? { from: filter.custom.from, to: filter.custom.to } : undefined
              }
              onSelect={(range, day) =>
                filter.setCustom(nextCustomRange(filter.custom, range, day))
              }
              labels={PICKER_LABELS}
            />
          </PopoverContent>
        </Popover>
      ) : null}
    </div>
  );
}
