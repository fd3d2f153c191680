import type { ReactNode } from "react";
import { BrandIcon } from "../ui/BrandIcon";

/** The centred brand frame of the pages a sign-in passes through. */
export function AuthFrame({ children }: { children: ReactNode }) {
  return (
    <main className="flex h-full items-center justify-center overflow-y-auto bg-background p-6">
      <div className="flex w-full max-w-sm flex-col items-center gap-4 text-center">
        <div className="flex items-center gap-2">
          <BrandIcon />
          <span className="text-2xl font-extrabold tracking-tight">tavelo</span>
        </div>
        {children}
      </div>
    </main>
  );
}
