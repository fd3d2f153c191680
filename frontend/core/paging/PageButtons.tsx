import { ChevronLeft, ChevronRight } from "lucide-react";
import { Button, type ButtonProps } from "../ui/Button";
import { cn } from "../ui/cn";
import { pageWindow } from "./pageWindow";

interface PageButtonsProps {
  currentPage: number;
  totalPages: number;
  onPageChange: (page: number) => void;
  disabled?: boolean;
  /** How the pages other than the current one look. */
  otherPageVariant: ButtonProps["variant"];
  /** Also name the arrows in a tooltip. */
  arrowTitles?: boolean;
  className?: string;
}

/** Previous, up to five page numbers around the current page, next. */
export function PageButtons({
  currentPage,
  totalPages,
  onPageChange,
  disabled = false,
  otherPageVariant,
  arrowTitles = false,
  className,
}: PageButtonsProps) {
  const arrow = (label: string) => ({
    "aria-label": label,
    title: arrowTitles ? label : undefined,
  });
  return (
    <nav aria-label="Halaman" className={cn("flex items-center gap-1", className)}>
      <Button
        variant="outline"
        size="icon-sm"
        {...arrow("Halaman sebelumnya")}
        disabled={disabled || currentPage <= 1}
        onClick={() => onPageChange(currentPage - 1)}
      >
        <ChevronLeft aria-hidden="true" />
      </Button>
      {pageWindow(currentPage, totalPages).map((page) => (
        <Button
          key={page}
          variant={page === currentPage ? "primary" : otherPageVariant}
          size="icon-sm"
          aria-current={page === currentPage ? "page" : undefined}
          disabled={disabled}
          onClick={() => onPageChange(page)}
        >
          {page}
        </Button>
      ))}
      <Button
        variant="outline"
        size="icon-sm"
        {...arrow("Halaman berikutnya")}
        disabled={disabled || currentPage >= totalPages}
        onClick={() => onPageChange(currentPage + 1)}
      >
        <ChevronRight aria-hidden="true" />
      </Button>
    </nav>
  );
}
