import { BarChart3, Package, ShoppingCart, type LucideIcon } from "lucide-react";

const ABILITIES: { icon: LucideIcon; title: string; text: string }[] = [
  {
    icon: ShoppingCart,
    title: "Catat penjualan",
    text: "Pilih produk, atur diskon, dan selesaikan transaksi di Kasir.",
  },
  {
    icon: Package,
    title: "Kelola produk dan stok",
    text: "Simpan harga serta ketersediaan barang dalam satu daftar.",
  },
  {
    icon: BarChart3,
    title: "Pahami hasil usaha",
    text: "Lihat pendapatan dan keuntungan, lalu catat biaya operasional.",
  },
];

export function WelcomeStep() {
  return (
    <div className="flex flex-col gap-5">
      <div className="rounded-lg border border-primary/30 bg-accent px-4 py-3 text-sm text-accent-foreground">
        <p className="font-bold">Mulai dari nama toko saja.</p>
        <p>Anda akan menjadi admin. Informasi tambahan dan anggota tim bisa menyusul.</p>
      </div>
      <div className="flex flex-col gap-3">
        <h3 className="text-sm font-bold">Yang bisa Anda lakukan di Tavelo</h3>
        <ul className="grid gap-3 sm:grid-cols-3">
          {ABILITIES.map(({ icon: Icon, title, text }) => (
            <li key={title} className="flex flex-col gap-2 rounded-lg border bg-background p-4">
              <Icon className="size-5 text-primary" aria-hidden="true" />
              <p className="text-sm font-bold">{title}</p>
              <p className="text-xs text-muted-foreground">{text}</p>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
