import type { ComponentType } from "react";
import type { MemberRole } from "../core/api/organizations";
import { isNativeHost } from "../core/environment/isNativeHost";
import { PrinterPanel } from "./printer/PrinterPanel";
import { ProfilePanel } from "./profile/ProfilePanel";
import { ReceiptDesignPanel } from "./receipt/ReceiptDesignPanel";
import { StoresPanel } from "./stores/StoresPanel";
import { SyncPanel } from "./sync/SyncPanel";
import { ThemePanel } from "./theme/ThemePanel";
import { VersionPanel } from "./version/VersionPanel";

export interface SettingsTab {
  id: string;
  label: string;
  shownTo: (role: MemberRole | null) => boolean;
  Panel: ComponentType;
}

const adminsOnly = (role: MemberRole | null) => role === "admin";
const everyone = () => true;

/** The settings screen's tabs in the order they are shown. */
const SETTINGS_TABS: readonly SettingsTab[] = [
  { id: "profil", label: "Profil", shownTo: everyone, Panel: ProfilePanel },
  { id: "toko", label: "Toko", shownTo: adminsOnly, Panel: StoresPanel },
  { id: "tema", label: "Tema", shownTo: everyone, Panel: ThemePanel },
  { id: "sinkronisasi", label: "Sinkronisasi", shownTo: isNativeHost, Panel: SyncPanel },
  { id: "struk", label: "Desain Struk", shownTo: adminsOnly, Panel: ReceiptDesignPanel },
  { id: "printer", label: "Printer", shownTo: everyone, Panel: PrinterPanel },
  { id: "notifikasi", label: "Lainnya", shownTo: everyone, Panel: VersionPanel },
];

export function visibleSettingsTabs(role: MemberRole | null): SettingsTab[] {
  return SETTINGS_TABS.filter((tab) => tab.shownTo(role));
}
