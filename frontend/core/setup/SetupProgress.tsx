import { Check } from "lucide-react";
import { cn } from "../ui/cn";
import { SETUP_STEPS } from "./setupSteps";

/** On narrow screens the guide follows the panel, so the form comes first. */
export function SetupProgress({ current }: { current: number }) {
  return (
    <aside
      aria-label="Progres penyiapan toko"
      className="order-last flex flex-col gap-6 rounded-2xl bg-primary p-6 text-primary-foreground md:order-none lg:p-8"
    >
      <p className="text-2xl font-extrabold leading-tight lg:text-3xl">
        Awal yang rapi
        <br />
        untuk toko Anda.
      </p>
      <ol className="flex flex-col gap-4">
        {SETUP_STEPS.map((step, index) => {
          const done = index < current;
          const active = index === current;
          return (
            <li
              key={step.key}
              aria-current={active ? "step" : undefined}
              className={cn("flex items-start gap-3", !active && !done && "opacity-70")}
            >
              <span
                className={cn(
                  "flex size-8 shrink-0 items-center justify-center rounded-full border-2 border-primary-foreground/60 text-sm font-bold",
                  active && "border-primary-foreground bg-primary-foreground text-primary",
                  done && "border-transparent bg-primary-foreground/20",
                )}
              >
                {done ? <Check aria-label="Selesai" className="size-4" /> : index + 1}
              </span>
              <span className="flex flex-col">
                <span className="font-bold">{step.title}</span>
                <span className="text-sm opacity-80">{step.description}</span>
              </span>
            </li>
          );
        })}
      </ol>
      <p className="mt-auto text-sm opacity-85">
        Setelah selesai, Anda akan masuk ke halaman Produk untuk menambahkan barang pertama.
      </p>
    </aside>
  );
}
