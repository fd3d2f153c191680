import { useEffect, useRef, useState, type ReactNode } from "react";
import type { NavItem, PageKey } from "../navigation";
import { PullToRefresh } from "../PullToRefresh";
import { BottomNav } from "./BottomNav";
import { NarrowHeader } from "./NarrowHeader";

interface NarrowLayoutProps {
  title: string;
  items: NavItem[];
  current: PageKey | null;
  onRefresh: () => Promise<void>;
  children: ReactNode;
}

const NAV_PLACEHOLDER = "6rem";

/** Header, pull-to-refresh content and the bottom navigation, for windows under 768 px. */
export function NarrowLayout({ title, items, current, onRefresh, children }: NarrowLayoutProps) {
  const navRef = useRef<HTMLElement>(null);
  const [navHeight, setNavHeight] = useState<number | null>(null);

  // The content ends with room for the fixed navigation: 6rem until it is measured.
  useEffect(() => {
    const nav = navRef.current;
    if (!nav) return;
    const measure = () => setNavHeight(nav.getBoundingClientRect().height + 16);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(nav);
    return () => observer.disconnect();
  }, []);

  return (
    <div className="flex h-full flex-col bg-background">
      <NarrowHeader title={title} />
      <PullToRefresh onRefresh={onRefresh}>
        <main className="px-3 py-3">{children}</main>
        <div aria-hidden="true" style={{ height: navHeight ?? NAV_PLACEHOLDER }} />
      </PullToRefresh>
      <BottomNav ref={navRef} items={items} current={current} />
    </div>
  );
}
