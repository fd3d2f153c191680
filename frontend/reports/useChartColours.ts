import { useEffect, useState } from "react";

export interface ChartColours {
  revenue: string;
  profit: string;
  expense: string;
  axis: string;
  grid: string;
}

const UNTIL_READ: ChartColours = {
  revenue: "#5fc7bd",
  profit: "#9acb4b",
  expense: "#ff5a1f",
  axis: "#62564c",
  grid: "#ded6cf",
};

/** Theme tokens are either full colours or "H S% L%" triples (the Tailwind alpha form). */
function cssColour(root: HTMLElement, name: string, fallback: string): string {
  const value = getComputedStyle(root).getPropertyValue(name).trim();
  if (!value) return fallback;
  return /^\d/.test(value) ? `hsl(${value})` : value;
}

function readColours(root: HTMLElement): ChartColours {
  return {
    revenue: cssColour(root, "--summary-chart-revenue", UNTIL_READ.revenue),
    profit: cssColour(root, "--summary-chart-profit", UNTIL_READ.profit),
    expense: cssColour(root, "--summary-chart-expense", UNTIL_READ.expense),
    axis: cssColour(root, "--muted-foreground", UNTIL_READ.axis),
    grid: cssColour(root, "--border", UNTIL_READ.grid),
  };
}

/** The chart's colours from the theme, read again whenever the theme switches. */
export function useChartColours(): ChartColours {
  const [colours, setColours] = useState(UNTIL_READ);
  useEffect(() => {
    const root = document.documentElement;
    setColours(readColours(root));
    const observer = new MutationObserver(() => setColours(readColours(root)));
    observer.observe(root, { attributes: true, attributeFilter: ["class", "data-theme"] });
    return () => observer.disconnect();
  }, []);
  return colours;
}
