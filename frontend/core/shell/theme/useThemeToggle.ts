import { useTheme } from "./ThemeProvider";

/** The switches offer the other theme and set it explicitly (never back to "system"). */
export function useThemeToggle() {
  const { resolvedTheme, setTheme } = useTheme();
  const next = resolvedTheme === "dark" ? "light" : "dark";
  return { current: resolvedTheme, next, toggle: () => setTheme(next) } as const;
}
