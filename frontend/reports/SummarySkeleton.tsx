/** Placeholder shapes while a store's first summary loads. */
export function SummarySkeleton() {
  return (
    <div role="status" aria-label="Memuat ringkasan" className="space-y-4">
      <span className="sr-only">Memuat ringkasan toko…</span>
      <div className="grid gap-4 md:grid-cols-2 lg:grid-cols-3">
        {[0, 1, 2].map((n) => (
          <div key={n} className="h-56 animate-pulse rounded-lg bg-muted" />
        ))}
      </div>
      <div className="h-40 animate-pulse rounded-lg bg-muted" />
    </div>
  );
}
