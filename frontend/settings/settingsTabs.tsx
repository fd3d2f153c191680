import type { ComponentType } from "react";
import type { MemberRole } from "../core/api/organizations";
import { PrinterPanel } from "./printer/PrinterPanel";
import { ReceiptDesignPanel } from "./receipt/ReceiptDesignPanel";

export interface SettingsViewer {
  role: MemberRole | null;
  native: boolean;
}

export interface SettingsTab {
  id: string;
  label: string;
  shownTo: (viewer: SettingsViewer) => boolean;
  Panel: ComponentType;
}

const adminsOnly = ({ role }: SettingsViewer) => role === "admin";
const everyone = () => true;

/** The settings screen's tabs in the order they are shown. */
export const SETTINGS_TABS: readonly SettingsTab[] = [
  { id: "struk", label: "Desain Struk", shownTo: adminsOnly, Panel: ReceiptDesignPanel },
  { id: "printer", label: "Printer", shownTo: everyone, Panel: PrinterPanel },
];

export function visibleSettingsTabs(viewer: SettingsViewer): SettingsTab[] {
  return SETTINGS_TABS.filter((tab) => tab.shownTo(viewer));
}
