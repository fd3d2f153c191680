import { Search } from "lucide-react";
import { useRef, useState } from "react";
import { PageHeading } from "../../core/shell/PageHeading";
import { Card } from "../../core/ui/Card";
import { cn } from "../../core/ui/cn";
import { Input } from "../../core/ui/Input";
import { filterTopics } from "./filterTopics";
import { GuideArticle } from "./GuideArticle";
import { GUIDE_QUESTIONS, GUIDE_TOPICS, type GuideTopic } from "./guideContent";
import { GuideQuestions } from "./GuideQuestions";

const FIRST_TOPIC = GUIDE_TOPICS[0] as GuideTopic;

export function PetunjukPage() {
  const [search, setSearch] = useState("");
  const [selected, setSelected] = useState<GuideTopic>(FIRST_TOPIC);
  const paneRef = useRef<HTMLDivElement>(null);
  const topics = filterTopics(GUIDE_TOPICS, search);

  const choose = (topic: GuideTopic) => {
    const pane = paneRef.current;
    if (pane) {
      pane.scrollTop = 0;
      if (pane.getBoundingClientRect().top < 0) pane.scrollIntoView?.({ block: "start" });
    }
    setSelected(topic);
  };

  return (
    <>
      <PageHeading
        title="Petunjuk"
        description="Panduan penggunaan Tavelo dari penyiapan toko hingga laporan"
      />
      <section
        aria-label="Panduan penggunaan"
        className="grid gap-4 md:grid-cols-[260px_minmax(0,1fr)] md:items-start"
      >
        <Card className="flex flex-col gap-3 p-3 md:sticky md:top-0">
          <div className="relative">
            <Search
              aria-hidden="true"
              className="pointer-events-none absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground"
            />
            <Input
              type="search"
              aria-label="Cari petunjuk"
              placeholder="Cari petunjuk..."
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              className="pl-9"
            />
          </div>
          {topics.length === 0 ? (
            <p className="px-1 py-2 text-sm text-muted-foreground">Topik tidak ditemukan.</p>
          ) : (
            <ul aria-label="Topik petunjuk" className="flex flex-col gap-0.5">
              {topics.map((topic) => {
                const current = topic.id === selected.id;
                return (
                  <li key={topic.id}>
                    <button
                      type="button"
                      aria-current={current ? "true" : undefined}
                      onClick={() => choose(topic)}
                      className={cn(
                        "w-full rounded-md px-3 py-2 text-left text-sm font-semibold text-muted-foreground hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
                        current && "bg-accent text-accent-foreground hover:bg-accent",
                      )}
                    >
                      {topic.title}
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </Card>
        <div ref={paneRef} className="flex min-w-0 scroll-mt-4 flex-col gap-8">
          <Card className="p-5">
            <GuideArticle key={selected.id} topic={selected} />
          </Card>
          <GuideQuestions questions={GUIDE_QUESTIONS} />
        </div>
      </section>
    </>
  );
}
