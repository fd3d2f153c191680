import { useMemo, useState } from "react";
import { PageHeading } from "../core/shell/PageHeading";
import { ErrorState } from "../core/ui/ErrorState";
import { GrowthInsights } from "./GrowthInsights";
import { ProjectionPanel } from "./ProjectionPanel";
import { SummaryPanels } from "./SummaryPanels";
import { SummaryPeriodPicker } from "./SummaryPeriodPicker";
import { SummarySkeleton } from "./SummarySkeleton";
import type { CustomRange } from "../core/period/periodBounds";
import { periodCaption, summaryRange, type SummaryPeriodId } from "./summaryPeriods";
import { useSummaryDocument } from "./useSummaryDocument";

export function RingkasanPage() {
  const [period, setPeriod] = useState<SummaryPeriodId>("semua");
  const [chosen, setChosen] = useState<CustomRange>({});
  // Bounds follow the period choice; "today" is taken when the choice changes.
  const range = useMemo(() => summaryRange(period, new Date(), chosen), [period, chosen]);
  const summary = useSummaryDocument(range);

  const choosePeriod = (next: SummaryPeriodId) => {
    setPeriod(next);
    if (next !== "custom") setChosen({});
  };

  let body;
  if (summary.firstLoading) {
    body = <SummarySkeleton />;
  } else if (summary.error !== null) {
    body = (
      <ErrorState
        title="Ringkasan belum dapat dimuat"
        message={summary.error}
        retryLabel="Coba lagi"
        onRetry={summary.retry}
      />
    );
  } else {
    const doc = range === "incomplete" ? null : summary.doc;
    body = (
      <div className="space-y-4" aria-busy={summary.loading}>
        <SummaryPanels
          doc={doc}
          caption={periodCaption(period, doc ? summary.docRange : null)}
          awaitingDays={range === "incomplete"}
        />
        <div className="grid gap-4 lg:grid-cols-3">
          <GrowthInsights doc={doc} />
          <ProjectionPanel doc={doc} />
        </div>
      </div>
    );
  }

  return (
    <>
      <PageHeading title="Ringkasan" description="Setiap angka, cerita perkembangan toko Anda.">
        <SummaryPeriodPicker
          period={period}
          onPeriodChange={choosePeriod}
          chosen={chosen}
          onChosenChange={setChosen}
        />
      </PageHeading>
      {body}
    </>
  );
}
