import { ArrowDown } from "lucide-react";
import { useRef, useState, type ReactNode, type TouchEvent } from "react";
import { cn } from "../ui/cn";
import { Spinner } from "../ui/Spinner";
import {
  canStartPull,
  indicatorHeight,
  indicatorText,
  nextPullDistance,
  releaseRefreshes,
  type Point,
} from "./pullToRefresh";

interface PullToRefreshProps {
  onRefresh: () => Promise<void>;
  className?: string;
  children: ReactNode;
}

const touchPoint = (event: TouchEvent): Point | null => {
  const touch = event.touches[0] ?? event.changedTouches[0];
  return touch ? { x: touch.clientX, y: touch.clientY } : null;
};

/** The narrow layout's scrolling content area; pulling it down from the top reloads. */
export function PullToRefresh({ onRefresh, className, children }: PullToRefreshProps) {
  const contentRef = useRef<HTMLDivElement>(null);
  const startRef = useRef<Point | null>(null);
  const distanceRef = useRef(0);
  const [distance, setDistance] = useState(0);
  const [refreshing, setRefreshing] = useState(false);

  const setPull = (value: number) => {
    distanceRef.current = value;
    setDistance(value);
  };

  const endPull = () => {
    startRef.current = null;
    setPull(0);
  };

  const onTouchStart = (event: TouchEvent) => {
    const content = contentRef.current;
    const point = touchPoint(event);
    if (!content || !point || refreshing) return;
    if (!canStartPull(event.target as Element, content)) return;
    startRef.current = point;
  };

  const onTouchMove = (event: TouchEvent) => {
    const start = startRef.current;
    const point = touchPoint(event);
    if (!start || !point) return;
    if ((contentRef.current?.scrollTop ?? 0) > 0) {
      endPull();
      return;
    }
    setPull(nextPullDistance(start, point, distanceRef.current));
  };

  const onTouchEnd = () => {
    if (!startRef.current) return;
    const pulled = distanceRef.current;
    endPull();
    if (!releaseRefreshes(pulled)) return;
    setRefreshing(true);
    onRefresh().finally(() => setRefreshing(false));
  };

  const height = indicatorHeight(distance, refreshing);
  const active = refreshing || distance > 0;
  const ready = releaseRefreshes(distance);

  return (
    <div
      ref={contentRef}
      data-testid="content-area"
      className={cn("min-h-0 flex-1 overflow-y-auto overscroll-y-contain", className)}
      onTouchStart={onTouchStart}
      onTouchMove={onTouchMove}
      onTouchEnd={onTouchEnd}
      onTouchCancel={endPull}
    >
      <div
        aria-live="polite"
        data-testid="pull-indicator"
        className={cn(
          "flex items-end justify-center overflow-hidden text-xs font-semibold text-muted-foreground",
          startRef.current ? "" : "transition-[height] duration-200 ease-out",
        )}
        style={{ height }}
      >
        {active ? (
          <span className="flex items-center gap-2 pb-2">
            {refreshing ? (
              <Spinner size="sm" />
            ) : (
              <ArrowDown
                aria-hidden="true"
                className={cn("size-4 transition-transform", ready && "rotate-180")}
              />
            )}
            {indicatorText(distance, refreshing)}
          </span>
        ) : null}
      </div>
      {children}
    </div>
  );
}
