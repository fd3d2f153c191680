import type { SummaryDocument } from "../core/api/summary";
import { formatRupiah } from "../core/format/money";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../core/ui/Card";
import { rankProducts, type ProductRanking } from "./productRanking";

const SHOWN = 5;
const oneDecimal = (n: number) => n.toFixed(1);

function RevenueDrivers({ ranking }: { ranking: ProductRanking }) {
  const shown = ranking.products.slice(0, SHOWN);
  const firstRevenue = Math.max(1, shown[0]?.total_revenue ?? 0);
  return (
    <section aria-label="Produk penggerak omzet" className="space-y-3">
      <div>
        <h3 className="font-bold">Produk penggerak omzet</h3>
        <p className="text-xs text-muted-foreground">
          Kontribusi dari produk yang tersedia di laporan.
        </p>
      </div>
      {shown.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          Catat penjualan untuk melihat produk penggerak omzet.
        </p>
      ) : (
        <ol className="space-y-3">
          {shown.map((product, index) => (
            <li key={product.product_id} className="space-y-1">
              <div className="flex items-baseline justify-between gap-2 text-sm">
                <span className="min-w-0 truncate" title={product.product_name}>
                  <span className="mr-2 font-bold text-muted-foreground">{index + 1}</span>
                  {product.product_name}
                </span>
                <span className="shrink-0 font-semibold">
                  {formatRupiah(product.total_revenue)}
                </span>
              </div>
              <div className="h-1.5 overflow-hidden rounded-full bg-muted" aria-hidden="true">
                <div
                  className="h-full rounded-full bg-[var(--summary-chart-revenue)]"
                  style={{ width: `${(product.total_revenue / firstRevenue) * 100}%` }}
                />
              </div>
              <p className="text-xs text-muted-foreground">
                {product.quantity_sold} unit terjual ·{" "}
                {oneDecimal((product.total_revenue / Math.max(1, ranking.total)) * 100)}% kontribusi
              </p>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

function Suggestion({ tag, title, text }: { tag: string; title: string; text: string }) {
  return (
    <li className="space-y-1 rounded-md bg-muted/60 p-3">
      <span className="text-xs font-bold uppercase tracking-wide text-primary">{tag}</span>
      <p className="font-semibold">{title}</p>
      <p className="text-sm text-muted-foreground">{text}</p>
    </li>
  );
}

function NextFocus({ ranking }: { ranking: ProductRanking }) {
  const { leader, leaderShare } = ranking;
  return (
    <section aria-label="Fokus berikutnya" className="space-y-3">
      <h3 className="font-bold">Fokus berikutnya</h3>
      {leader ? (
        <>
          <ul className="space-y-2">
            <Suggestion
              tag="Jaga ketersediaan"
              title={leader.product_name}
              text={`Menyumbang ${oneDecimal(leaderShare)}% omzet produk di laporan. Periksa stok sebelum melakukan pemesanan ulang.`}
            />
            {leaderShare >= 50 ? (
              <Suggestion
                tag="Sebarkan sumber omzet"
                title="Kurangi ketergantungan pada satu produk"
                text="Coba tawarkan produk lain saat pelanggan membeli produk unggulan, lalu pantau hasil penjualannya."
              />
            ) : (
              <Suggestion
                tag="Uji penjualan tambahan"
                title="Tawarkan produk pelengkap"
                text="Uji satu pasangan produk yang relevan di kasir. Bandingkan rata-rata transaksi setelah percobaan."
              />
            )}
          </ul>
          <p className="text-xs text-muted-foreground">
            Stok dan laba per produk belum tersedia di laporan ini.
          </p>
        </>
      ) : (
        <p className="text-sm text-muted-foreground">
          Saran akan muncul setelah ada penjualan produk.
        </p>
      )}
    </section>
  );
}

/** Which products carry the store and what to try next, from the shown document. */
export function GrowthInsights({ doc }: { doc: SummaryDocument | null }) {
  const ranking = rankProducts(doc);
  return (
    <Card className="lg:col-span-2">
      <CardHeader>
        <CardTitle>Peluang pertumbuhan toko</CardTitle>
        <CardDescription>Berdasarkan periode terpilih</CardDescription>
      </CardHeader>
      <CardContent className="grid gap-6 md:grid-cols-2">
        <RevenueDrivers ranking={ranking} />
        <NextFocus ranking={ranking} />
      </CardContent>
    </Card>
  );
}
