import { BarChart3, Heart, Package, Receipt } from "lucide-react";
import type { ReactNode } from "react";
import { BrandIcon } from "../ui/BrandIcon";
import { Button } from "../ui/Button";
import type { SignInMode } from "./emailSignIn";

const POINTS = [
  { icon: Package, text: "Manajemen Produk" },
  { icon: Receipt, text: "Transaksi Real-time" },
  { icon: BarChart3, text: "Laporan Keuangan" },
];

interface SignInIntroProps {
  mode: SignInMode;
  /** The narrow screen's first step ends in a button that shows the form. */
  onContinue?: () => void;
}

export function SignInIntro({ mode, onContinue }: SignInIntroProps) {
  const lead: ReactNode = mode === "signup" ? "Kelola bisnis Anda dengan" : "Sistem kasir yang";
  return (
    <section className="flex h-full flex-col justify-between gap-10 p-8 lg:p-12">
      <div className="flex items-center gap-2">
        <BrandIcon />
        <span className="text-2xl font-extrabold tracking-tight">tavelo</span>
      </div>
      <div className="flex flex-col gap-6">
        <h1 className="text-4xl font-extrabold leading-tight tracking-tight lg:text-5xl">
          {lead} <span className="text-primary">mudah</span>
        </h1>
        <p className="max-w-md text-base text-muted-foreground">
          Solusi lengkap untuk mengelola toko Anda. Mulai dari manajemen produk, transaksi
          penjualan, hingga laporan keuangan - semuanya dalam satu platform.
        </p>
        <ul className="flex flex-col gap-3">
          {POINTS.map(({ icon: Icon, text }) => (
            <li key={text} className="flex items-center gap-3 font-semibold">
              <span className="flex size-9 items-center justify-center rounded-lg bg-primary/10 text-primary">
                <Icon className="size-5" aria-hidden="true" />
              </span>
              {text}
            </li>
          ))}
        </ul>
        {onContinue ? (
          <Button size="lg" className="w-full sm:w-auto" onClick={onContinue}>
            Lanjutkan
          </Button>
        ) : null}
      </div>
      <p className="flex items-center gap-1 text-sm text-muted-foreground">
        Made with <Heart className="size-4 fill-red-500 text-red-500" aria-label="love" /> by{" "}
        <span className="font-semibold text-foreground">orvel studio</span>
      </p>
    </section>
  );
}
