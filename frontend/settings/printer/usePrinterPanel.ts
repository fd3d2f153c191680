import { useCallback, useEffect, useRef, useState } from "react";
import { buildTestPage } from "../../printing/receipt/buildReceipt";
import {
  loadPrinterSettings,
  savePrinterSettings,
  type PrinterSettings,
} from "../../printing/receipt/printerSettings";
import {
  getPreferredPrinter,
  PRINTER_CHANGED_EVENT,
  setPreferredPrinter,
} from "../../printing/transport/preferredPrinter";
import {
  connectReceiptPrinter,
  disconnectReceiptPrinters,
  listReceiptPrinters,
  printerConnected,
  printTransportKind,
  sendReceiptBytes,
  type PrintTransportKind,
} from "../../printing/transport/printTransport";
import type { ThermalPrinter } from "../../printing/transport/thermalPrinter";
import {
  CHECK_FAILED,
  connectFailureText,
  connectStep,
  errorText,
  selectionAfterListing,
} from "./printerPanelRules";

export type PanelActivity = "checking" | "connecting" | "disconnecting" | "testing";

export interface PrinterPanelModel {
  kind: PrintTransportKind;
  printers: ThermalPrinter[];
  selection: ThermalPrinter | null;
  settings: PrinterSettings;
  activity: ReadonlySet<PanelActivity>;
  busy: boolean;
  connected: boolean;
  testSent: boolean;
  error: string | null;
  refresh(requestPermission: boolean): Promise<void>;
  select(printer: ThermalPrinter): void;
  changeSettings(change: Partial<PrinterSettings>): void;
  connect(): Promise<void>;
  forget(): Promise<void>;
  printTest(): Promise<void>;
}

/** The printer panel's state and actions for the given store (its name heads the test page). */
export function usePrinterPanel(storeName: string): PrinterPanelModel {
  const [kind, setKind] = useState(printTransportKind);
  const [printers, setPrinters] = useState<ThermalPrinter[]>([]);
  const [selection, setSelection] = useState(getPreferredPrinter);
  const [settingsFor, setSettingsFor] = useState(selection?.id ?? null);
  const [settings, setSettings] = useState(() => loadPrinterSettings(settingsFor));
  const [activity, setActivity] = useState<ReadonlySet<PanelActivity>>(new Set());
  const [connected, setConnected] = useState(printerConnected);
  const [testSent, setTestSent] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Guards read between renders (double clicks, focus events) and drops superseded listings.
  const running = useRef<ReadonlySet<PanelActivity>>(new Set());
  const listing = useRef(0);

  const selectedId = selection?.id ?? null;
  if (settingsFor !== selectedId) {
    setSettingsFor(selectedId);
    setSettings(loadPrinterSettings(selectedId));
  }

  const mark = useCallback((what: PanelActivity, on: boolean) => {
    const next = new Set(running.current);
    if (on) next.add(what);
    else next.delete(what);
    running.current = next;
    setActivity(next);
  }, []);

  const refresh = useCallback(
    async (requestPermission: boolean) => {
      const run = ++listing.current;
      mark("checking", true);
      setError(null);
      try {
        const listed = await listReceiptPrinters({ requestPermission });
        if (run !== listing.current) return;
        const nextKind = printTransportKind();
        setKind(nextKind);
        setPrinters(listed);
        setConnected(printerConnected());
        setSelection(selectionAfterListing(nextKind, listed, getPreferredPrinter()));
      } catch (failure) {
        if (run !== listing.current) return;
        const nextKind = printTransportKind();
        setKind(nextKind);
        if (nextKind === "android") {
          setPrinters([]);
          setSelection(null);
          setConnected(false);
        }
        setError(errorText(failure) || CHECK_FAILED);
      } finally {
        if (run === listing.current) mark("checking", false);
      }
    },
    [mark],
  );

  useEffect(() => {
    void refresh(false);
  }, [refresh]);

  // Prints elsewhere may pick or forget a printer while the panel is open.
  useEffect(() => {
    const follow = () => {
      setSelection(getPreferredPrinter());
      setConnected(printerConnected());
    };
    window.addEventListener(PRINTER_CHANGED_EVENT, follow);
    return () => window.removeEventListener(PRINTER_CHANGED_EVENT, follow);
  }, []);

  // Android users leave for the system's Bluetooth screens and come back to a changed list.
  useEffect(() => {
    if (kind !== "android") return;
    const onFocus = () => {
      const now = running.current;
      if (now.has("connecting") || now.has("disconnecting") || now.has("testing")) return;
      void refresh(false);
    };
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [kind, refresh]);

  const select = (printer: ThermalPrinter) => {
    setError(null);
    try {
      setPreferredPrinter(printer);
      setSelection(printer);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const changeSettings = (change: Partial<PrinterSettings>) => {
    if (!selection) return;
    try {
      setSettings(savePrinterSettings(selection.id, { ...settings, ...change }));
      setTestSent(false);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const connect = async () => {
    if (running.current.has("connecting") || running.current.has("disconnecting")) return;
    mark("connecting", true);
    setError(null);
    setTestSent(false);
    try {
      const listed = await listReceiptPrinters({ requestPermission: true });
      setKind(printTransportKind());
      setPrinters(listed);
      const step = connectStep(printTransportKind(), listed, selection);
      if (!step.go) {
        setError(step.message);
        return;
      }
      if (step.adopt) {
        setPreferredPrinter(step.adopt);
        setSelection(step.adopt);
      }
      const after = await connectReceiptPrinter(step.target);
      setKind(printTransportKind());
      setPrinters(after);
      setSelection(getPreferredPrinter());
      setConnected(printerConnected());
    } catch (failure) {
      setError(connectFailureText(printTransportKind(), failure));
    } finally {
      mark("connecting", false);
    }
  };

  const forget = async () => {
    if (running.current.has("disconnecting")) return;
    mark("disconnecting", true);
    setError(null);
    setTestSent(false);
    try {
      await disconnectReceiptPrinters();
      setPrinters([]);
      setSelection(null);
      setConnected(false);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      mark("disconnecting", false);
    }
  };

  const printTest = async () => {
    if (!selection || running.current.has("testing")) return;
    mark("testing", true);
    setError(null);
    setTestSent(false);
    try {
      await sendReceiptBytes(selection, buildTestPage(storeName, settings));
      setConnected(printerConnected());
      setTestSent(true);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      mark("testing", false);
    }
  };

  return {
    kind,
    printers,
    selection,
    settings,
    activity,
    busy: activity.size > 0,
    connected,
    testSent,
    error,
    refresh,
    select,
    changeSettings,
    connect,
    forget,
    printTest,
  };
}
