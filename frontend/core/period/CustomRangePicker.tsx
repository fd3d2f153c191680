import { CalendarDays } from "lucide-react";
import { DayPicker } from "react-day-picker";
import { id as indonesian } from "react-day-picker/locale";
import "react-day-picker/style.css";
import { formatDateTime } from "../format/dateTime";
import { Button } from "../ui/Button";
import { Popover, PopoverContent, PopoverTrigger } from "../ui/Popover";
import { nextCustomRange, type CustomRange } from "./periodBounds";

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

interface CustomRangePickerProps {
  range: CustomRange;
  onRangeChange: (range: CustomRange) => void;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** The button and calendar of the custom period. */
export function CustomRangePicker({
  range,
  onRangeChange,
  open,
  onOpenChange,
}: CustomRangePickerProps) {
  const thisYear = new Date().getFullYear();
  return (
    <Popover open={open} onOpenChange={onOpenChange}>
      <PopoverTrigger asChild>
        <Button variant="outline" size="sm" aria-label="Periode kustom">
          <CalendarDays aria-hidden="true" />
          {chosenDaysText(range)}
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
          defaultMonth={range.from}
          selected={range.from ? { from: range.from, to: range.to } : undefined}
          onSelect={(picked, day) => onRangeChange(nextCustomRange(range, picked, day))}
          labels={PICKER_LABELS}
        />
      </PopoverContent>
    </Popover>
  );
}
