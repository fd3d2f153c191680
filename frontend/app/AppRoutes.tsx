import { Suspense, type ReactNode } from "react";
import { Route, Routes } from "react-router";
import { SignInPage } from "../core/auth/SignInPage";
import { HomeRedirect } from "../core/shell/guards/HomeRedirect";
import { RequireAdmin } from "../core/shell/guards/RequireAdmin";
import { NotFoundPage } from "../core/shell/NotFoundPage";
import { LoadingScreen } from "../core/ui/Spinner";
import * as Screens from "./lazyScreens";
import { SignedInArea } from "./SignedInArea";

/** Pages outside the layout wait for their chunk on a full-window spinner. */
function Standalone({ children }: { children: ReactNode }) {
  return (
    <Suspense fallback={<LoadingScreen text="Memuat halaman..." className="h-full" />}>
      {children}
    </Suspense>
  );
}

export function AppRoutes() {
  const callback = (
    <Standalone>
      <Screens.AuthCallbackPage />
    </Standalone>
  );
  return (
    <Routes>
      <Route path="/login" element={<SignInPage />} />
      <Route path="/auth/callback" element={callback} />
      <Route path="/api/auth/callback" element={callback} />
      <Route
        path="/auth/desktop-sign-in"
        element={
          <Standalone>
            <Screens.DesktopSignInPage />
          </Standalone>
        }
      />
      <Route element={<SignedInArea />}>
        <Route
          path="/ai-connect/authorize"
          element={
            <Standalone>
              <Screens.AiConnectAuthorizePage />
            </Standalone>
          }
        />
        <Route
          element={
            <Standalone>
              <Screens.SignedInShell />
            </Standalone>
          }
        >
          <Route index element={<HomeRedirect />} />
          <Route element={<RequireAdmin />}>
            <Route path="/ringkasan" element={<Screens.RingkasanPage />} />
            <Route path="/transaksi" element={<Screens.TransaksiPage />} />
            <Route path="/ai-connect" element={<Screens.AiConnectPage />} />
          </Route>
          <Route path="/diskon" element={<Screens.DiskonPage />} />
          <Route path="/produk" element={<Screens.ProdukPage />} />
          <Route path="/kasir" element={<Screens.KasirPage />} />
          <Route path="/pengeluaran" element={<Screens.PengeluaranPage />} />
          <Route path="/pengaturan" element={<Screens.PengaturanPage />} />
          <Route path="/petunjuk" element={<Screens.PetunjukPage />} />
          <Route path="*" element={<NotFoundPage />} />
        </Route>
      </Route>
    </Routes>
  );
}
