import { useEffect, useState } from "react";
import { useLocation } from "react-router";
import { Spinner } from "../ui/Spinner";
import { AuthFrame } from "./AuthFrame";
import { desktopSignInAddress } from "./desktopSignInStart";
import { oncePerPage } from "./oncePerPage";

/** "/auth/desktop-sign-in": opened by the desktop app in the system browser. */
export function DesktopSignInPage() {
  const { search } = useLocation();
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let active = true;
    const state = new URLSearchParams(search).get("state");
    oncePerPage(`desktop-sign-in:${search}`, () => desktopSignInAddress(state))
      .then((address) => {
        if (active) window.location.assign(address.toString());
      })
      .catch(() => {
        if (active) setFailed(true);
      });
    return () => {
      active = false;
    };
    // One start per page load, for the address the app opened.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <AuthFrame>
      {failed ? (
        <>
          <h1 className="text-xl font-extrabold">Login belum tersambung</h1>
          <p className="text-sm text-muted-foreground">
            Tutup halaman ini, lalu coba lagi dari aplikasi Tavelo.
          </p>
        </>
      ) : (
        <>
          <Spinner size="lg" />
          <h1 className="text-xl font-extrabold">Menyambungkan akun Google</h1>
          <p className="text-sm text-muted-foreground">
            Pilih akun Google, lalu ketuk Buka Tavelo untuk kembali ke aplikasi.
          </p>
        </>
      )}
    </AuthFrame>
  );
}
