import { useEffect, useRef } from "react";
import { usePrefersReducedMotion } from "../shell/useMediaQuery";
import { Tabs, TabsList, TabsTrigger } from "../ui/Tabs";

export interface PeriodTabChoice<T extends string> {
  value: T;
  label: string;
}

interface PeriodTabsProps<T extends string> {
  tabs: readonly PeriodTabChoice<T>[];
  value: T;
  onValueChange: (value: T) => void;
}

/**
 * Keeps the chosen tab in sight in a strip that scrolls sideways: the first and last tabs go to
 * their end, a tab hidden or cut at an edge to the middle.
 */
function scrollIntoStrip(
  strip: HTMLElement,
  tab: HTMLElement,
  index: number,
  count: number,
  smooth: boolean,
) {
  const behavior: ScrollBehavior = smooth ? "smooth" : "auto";
  if (index === 0) return strip.scrollTo({ left: 0, behavior });
  if (index === count - 1) return strip.scrollTo({ left: strip.scrollWidth, behavior });
  const left = tab.offsetLeft - strip.scrollLeft;
  const right = left + tab.offsetWidth;
  if (left > 0 && right < strip.clientWidth) return undefined;
  strip.scrollTo({
    left: tab.offsetLeft - (strip.clientWidth - tab.offsetWidth) / 2,
    behavior,
  });
  return undefined;
}

/** The period tabs (list "Periode Waktu") of a dated screen. */
export function PeriodTabs<T extends string>({ tabs, value, onValueChange }: PeriodTabsProps<T>) {
  const stripRef = useRef<HTMLDivElement>(null);
  const reducedMotion = usePrefersReducedMotion();
  const index = tabs.findIndex((tab) => tab.value === value);

  useEffect(() => {
    const strip = stripRef.current;
    const tab = strip?.querySelectorAll<HTMLElement>("[role=tab]")[index];
    if (strip && tab && typeof strip.scrollTo === "function") {
      scrollIntoStrip(strip, tab, index, tabs.length, !reducedMotion);
    }
  }, [index, tabs.length, reducedMotion]);

  return (
    <Tabs value={value} onValueChange={(next) => onValueChange(next as T)}>
      <TabsList ref={stripRef} aria-label="Periode Waktu">
        {tabs.map((tab) => (
          // The tabs filter the list below rather than switch panels, so they control no panel.
          <TabsTrigger key={tab.value} value={tab.value} aria-controls={undefined}>
            {tab.label}
          </TabsTrigger>
        ))}
      </TabsList>
    </Tabs>
  );
}
