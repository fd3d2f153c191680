import { Bluetooth, Printer, RefreshCw, Settings, Unlink } from "lucide-react";
import { openAppSettings, openBluetoothSettings } from "../../printing/transport/printTransport";
import { Button } from "../../core/ui/Button";
import { connectLabel, forgetDisabled } from "./printerPanelRules";
import type { PrinterPanelModel } from "./usePrinterPanel";

/** The panel's buttons, with their busy labels and the rules that disable them. */
export function PrinterActions({ panel }: { panel: PrinterPanelModel }) {
  const { activity, busy, selection, connected } = panel;
  const cannotForget = forgetDisabled({
    disconnecting: activity.has("disconnecting"),
    hasSelection: selection !== null,
    printerCount: panel.printers.length,
    connected,
  });
  return (
    <div className="flex flex-wrap gap-2">
      <Button onClick={() => void panel.connect()} disabled={busy}>
        <Bluetooth aria-hidden="true" />
        {connectLabel(activity.has("connecting"), connected)}
      </Button>
      <Button
        variant="outline"
        onClick={() => void panel.printTest()}
        disabled={selection === null || busy}
      >
        <Printer aria-hidden="true" />
        {activity.has("testing") ? "Mengirim…" : "Tes cetak"}
      </Button>
      <Button variant="outline" onClick={() => void panel.forget()} disabled={cannotForget}>
        <Unlink aria-hidden="true" />
        {activity.has("disconnecting") ? "Melepas…" : "Hapus pairing"}
      </Button>
      <Button variant="ghost" onClick={() => void panel.refresh(true)} disabled={busy}>
        <RefreshCw aria-hidden="true" />
        Periksa ulang
      </Button>
      {panel.kind === "android" ? (
        <>
          <Button variant="ghost" onClick={openBluetoothSettings} disabled={busy}>
            <Bluetooth aria-hidden="true" />
            Buka pengaturan Bluetooth
          </Button>
          <Button variant="ghost" onClick={openAppSettings} disabled={busy}>
            <Settings aria-hidden="true" />
            Buka pengaturan aplikasi
          </Button>
        </>
      ) : null}
    </div>
  );
}
