import { useId } from "react";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../core/ui/Card";
import { browserCanReachPrinters } from "../../printing/transport/printTransport";
import { PrinterActions } from "./PrinterActions";
import { PrinterList } from "./PrinterList";
import { statusText } from "./printerPanelRules";
import { KIND_TEXTS } from "./printerPanelTexts";
import { ReceiptSettingsGroup } from "./ReceiptSettingsGroup";
import { usePrinterPanel } from "./usePrinterPanel";

/** The device's printer panel for the active store. */
export function PrinterPanel() {
  const { currentOrganization } = useOrganization();
  return <StorePrinterPanel storeName={currentOrganization?.name ?? ""} />;
}

/** Lists, connects, tests and forgets this device's receipt printers. */
export function StorePrinterPanel({ storeName }: { storeName: string }) {
  const panel = usePrinterPanel(storeName);
  const headingId = useId();
  const texts = KIND_TEXTS[panel.kind];
  const status = statusText(panel.testSent, panel.kind, browserCanReachPrinters());

  return (
    <section aria-labelledby={headingId}>
      <Card>
        <CardHeader>
          <CardTitle id={headingId}>Printer struk</CardTitle>
          <CardDescription>{texts.introduction}</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-4">
          <PrinterList
            checking={panel.activity.has("checking")}
            printers={panel.printers}
            selectedId={panel.selection?.id ?? null}
            connected={panel.connected}
            emptyHint={texts.emptyHint}
            onSelect={panel.select}
          />
          {panel.selection ? (
            <ReceiptSettingsGroup settings={panel.settings} onChange={panel.changeSettings} />
          ) : null}
          {status ? (
            <p role="status" className="rounded-md bg-muted px-3 py-2 text-sm">
              {status}
            </p>
          ) : null}
          {panel.error ? (
            <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
              {panel.error}
            </p>
          ) : null}
          <PrinterActions panel={panel} />
        </CardContent>
      </Card>
    </section>
  );
}
