import { Link } from "react-router";
import type { GuideTopic } from "./guideContent";

export function GuideArticle({ topic }: { topic: GuideTopic }) {
  return (
    <article
      aria-labelledby={`guide-topic-${topic.id}`}
      className="flex flex-col gap-4 motion-safe:animate-fade-rise"
    >
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <h2 id={`guide-topic-${topic.id}`} className="text-xl font-extrabold">
          {topic.title}
        </h2>
        <Link to={topic.route} className="text-sm font-semibold text-primary hover:underline">
          Buka halaman →
        </Link>
      </div>
      <p className="text-sm leading-relaxed text-muted-foreground">{topic.intro}</p>
      <ol className="flex flex-col gap-3">
        {topic.steps.map((step, index) => (
          <li key={step} className="flex gap-3 text-sm leading-relaxed">
            <span className="flex size-6 shrink-0 items-center justify-center rounded-full bg-primary/15 text-xs font-bold text-primary">
              {index + 1}
            </span>
            <span>{step}</span>
          </li>
        ))}
      </ol>
      {topic.tip ? (
        <p className="rounded-lg border border-primary/30 bg-accent px-4 py-3 text-sm text-accent-foreground">
          <strong>Catatan: </strong>
          {topic.tip}
        </p>
      ) : null}
    </article>
  );
}
