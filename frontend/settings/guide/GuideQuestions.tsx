import { ChevronRight } from "lucide-react";
import { useId, useState } from "react";
import { cn } from "../../core/ui/cn";
import type { GuideQuestion } from "./guideContent";

function QuestionItem({ question, answer }: GuideQuestion) {
  const [open, setOpen] = useState(false);
  const id = useId();
  return (
    <li className="rounded-lg border bg-card">
      <button
        type="button"
        aria-expanded={open}
        aria-controls={id}
        onClick={() => setOpen((value) => !value)}
        className="flex w-full items-center gap-3 px-4 py-3 text-left text-sm font-semibold focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <ChevronRight
          aria-hidden="true"
          className={cn(
            "size-4 shrink-0 text-muted-foreground transition-transform duration-[280ms] motion-reduce:transition-none",
            open && "rotate-90",
          )}
        />
        {question}
      </button>
      <div
        id={id}
        role="region"
        aria-hidden={!open}
        className={cn(
          "grid transition-[grid-template-rows] duration-[280ms] motion-reduce:transition-none",
          open ? "grid-rows-[1fr]" : "grid-rows-[0fr]",
        )}
      >
        <div className={cn("overflow-hidden", !open && "invisible")}>
          <p className="px-4 pb-4 pl-11 text-sm text-muted-foreground">{answer}</p>
        </div>
      </div>
    </li>
  );
}

export function GuideQuestions({ questions }: { questions: readonly GuideQuestion[] }) {
  return (
    <section aria-labelledby="guide-questions" className="flex flex-col gap-3">
      <h2 id="guide-questions" className="text-lg font-bold">
        Jika ada kendala
      </h2>
      <ul className="flex flex-col gap-2">
        {questions.map((item) => (
          <QuestionItem key={item.question} {...item} />
        ))}
      </ul>
    </section>
  );
}
