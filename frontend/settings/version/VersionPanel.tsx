import { useEffect, useState } from "react";
import { isNativeHost } from "../../core/environment/isNativeHost";
import { appVersion } from "../../core/native";
import { Card, CardContent, CardHeader, CardTitle } from "../../core/ui/Card";

/** "Versi Aplikasi": the host's version inside the desktop host, "Web" in a browser. */
export function VersionPanel() {
  const [version, setVersion] = useState(() => (isNativeHost() ? "…" : "Web"));
  useEffect(() => {
    if (!isNativeHost()) return undefined;
    let current = true;
    appVersion().then(
      (text) => current && setVersion(text),
      () => current && setVersion("Tidak tersedia"),
    );
    return () => {
      current = false;
    };
  }, []);
  return (
    <Card>
      <CardHeader>
        <CardTitle>Lainnya</CardTitle>
      </CardHeader>
      <CardContent>
        <dl className="flex items-center justify-between gap-4 text-sm md:max-w-lg">
          <dt className="text-muted-foreground">Versi Aplikasi</dt>
          <dd className="font-semibold" data-testid="app-version">
            {version}
          </dd>
        </dl>
      </CardContent>
    </Card>
  );
}
