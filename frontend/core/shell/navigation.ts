import {
  BookOpen,
  LayoutDashboard,
  Package,
  Percent,
  Receipt,
  Settings,
  ShoppingCart,
  Sparkles,
  Wallet,
  type LucideIcon,
} from "lucide-react";

export type PageKey =
  | "ringkasan"
  | "kasir"
  | "transaksi"
  | "diskon"
  | "produk"
  | "pengeluaran"
  | "pengaturan"
  | "ai-connect"
  | "petunjuk";

export interface NavItem {
  key: PageKey;
  title: string;
  adminOnly: boolean;
  icon: LucideIcon;
}

export const NAV_ITEMS: readonly NavItem[] = [
  { key: "ringkasan", title: "Ringkasan", adminOnly: true, icon: LayoutDashboard },
  { key: "kasir", title: "Kasir", adminOnly: false, icon: ShoppingCart },
  { key: "transaksi", title: "Transaksi", adminOnly: true, icon: Receipt },
  { key: "diskon", title: "Diskon", adminOnly: false, icon: Percent },
  { key: "produk", title: "Produk", adminOnly: false, icon: Package },
  { key: "pengeluaran", title: "Pengeluaran", adminOnly: false, icon: Wallet },
  { key: "pengaturan", title: "Pengaturan", adminOnly: false, icon: Settings },
  { key: "ai-connect", title: "Asisten AI", adminOnly: true, icon: Sparkles },
  { key: "petunjuk", title: "Petunjuk", adminOnly: false, icon: BookOpen },
];

export const pathOf = (key: PageKey) => `/${key}`;

/** The items a member may open: all of them for an admin, the others' subset otherwise. */
export function allowedNavItems(isAdmin: boolean): NavItem[] {
  return NAV_ITEMS.filter((item) => isAdmin || !item.adminOnly);
}

export function homePath(isAdmin: boolean): string {
  return isAdmin ? "/ringkasan" : "/kasir";
}

/** The page a path shows: its first segment when that is a navigation key. */
export function currentPageKey(pathname: string): PageKey | null {
  const first = pathname.split("/").filter(Boolean)[0] ?? "";
  return NAV_ITEMS.find((item) => item.key === first)?.key ?? null;
}

export function navItem(key: PageKey): NavItem {
  const item = NAV_ITEMS.find((candidate) => candidate.key === key);
  if (!item) throw new Error(`Unknown page ${key}`);
  return item;
}

const BOTTOM_SLOTS = 5;

export interface BottomNavSplit {
  /** Items with a slot of their own, in order. */
  slots: NavItem[];
  /** Items behind "Lainnya"; empty when every item has a slot. */
  more: NavItem[];
}

/**
 * The first four items get slots; a single item left over takes the fifth slot, more than one
 * go behind a fifth slot "Lainnya".
 */
export function splitBottomNav(items: readonly NavItem[]): BottomNavSplit {
  if (items.length <= BOTTOM_SLOTS) return { slots: [...items], more: [] };
  return { slots: items.slice(0, BOTTOM_SLOTS - 1), more: items.slice(BOTTOM_SLOTS - 1) };
}

/** Document title: the setup's own, a known page's title, else the product name. */
export function documentTitle(setupMode: boolean, page: PageKey | null): string {
  if (setupMode) return "Siapkan toko - tavelo";
  if (page) return `${navItem(page).title} - tavelo`;
  return "tavelo";
}
