import { useEffect, useState } from "react";
import { endpointSettings } from "../config/endpoints";
import { isNativeHost } from "../environment/isNativeHost";
import { readServiceGreeting } from "../http/serviceGreeting";

type Probe =
  { state: "checking" } | { state: "ok"; greeting: string } | { state: "failed"; reason: string };

function apiBaseShown(native: boolean): string {
  if (!native) return `${window.location.origin}/api`;
  return endpointSettings().apiBase || "(belum diatur)";
}

/** Shows where the client runs and whether the REST service answers. */
export function EnvironmentStatus() {
  const native = isNativeHost();
  const [probe, setProbe] = useState<Probe>({ state: "checking" });

  useEffect(() => {
    let current = true;
    readServiceGreeting().then(
      (greeting) => current && setProbe({ state: "ok", greeting }),
      (error: unknown) =>
        current &&
        setProbe({
          state: "failed",
          reason: error instanceof Error ? error.message : String(error),
        }),
    );
    return () => {
      current = false;
    };
  }, []);

  return (
    <section
      aria-label="Lingkungan aplikasi"
      className="flex flex-col gap-2 rounded-lg border bg-card p-4 text-sm"
    >
      <p data-testid="setting">{native ? "Berjalan di aplikasi desktop" : "Berjalan di browser"}</p>
      <p>
        Alamat layanan: <code className="font-mono">{apiBaseShown(native)}</code>
      </p>
      <p data-testid="service-status" data-state={probe.state}>
        {probe.state === "checking" && "Memeriksa layanan..."}
        {probe.state === "ok" && `Layanan terhubung: ${probe.greeting}`}
        {probe.state === "failed" && `Layanan tidak dapat dihubungi: ${probe.reason}`}
      </p>
    </section>
  );
}
