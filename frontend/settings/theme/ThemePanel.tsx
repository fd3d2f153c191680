import { useEffect, useState } from "react";
import { useTheme } from "../../core/shell/theme/ThemeProvider";
import type { ThemeChoice } from "../../core/shell/theme/themeChoice";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";

const CHOICES: readonly { value: ThemeChoice; label: string; description: string }[] = [
  { value: "light", label: "Terang", description: "Gunakan tema terang" },
  { value: "dark", label: "Gelap", description: "Gunakan tema gelap" },
  { value: "system", label: "Sistem", description: "Ikuti pengaturan sistem" },
];

/** The colour theme of this device. */
export function ThemePanel() {
  const { theme, resolvedTheme, setTheme } = useTheme();
  // Until mounted the stored choice is not trusted to match what the first paint used.
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  const shownChoice = mounted ? theme : "system";

  return (
    <Card>
      <CardHeader>
        <CardTitle id="theme-title">Tema Aplikasi</CardTitle>
        <CardDescription>Pilih tema yang sesuai dengan preferensi Anda</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        <div role="radiogroup" aria-labelledby="theme-title" className="grid gap-3 sm:grid-cols-3">
          {CHOICES.map((choice) => (
            <label
              key={choice.value}
              className={cn(
                "flex cursor-pointer items-start gap-3 rounded-lg border p-4 transition-colors hover:bg-muted/60",
                shownChoice === choice.value && "border-primary bg-accent",
              )}
            >
              <input
                type="radio"
                name="theme"
                value={choice.value}
                checked={shownChoice === choice.value}
                onChange={() => setTheme(choice.value)}
                className="mt-1 accent-[hsl(var(--primary))]"
              />
              <span>
                <span className="block font-semibold">{choice.label}</span>
                <span className="block text-sm text-muted-foreground">{choice.description}</span>
              </span>
            </label>
          ))}
        </div>
        {mounted ? (
          <p className="text-sm text-muted-foreground" data-testid="current-theme">
            Tema saat ini:{" "}
            <span className="font-semibold text-foreground">
              {resolvedTheme === "dark" ? "Gelap" : "Terang"}
              {theme === "system" ? " (Sistem)" : ""}
            </span>
          </p>
        ) : null}
      </CardContent>
    </Card>
  );
}
