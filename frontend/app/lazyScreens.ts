import { lazy } from "react";

// Each screen is its own chunk, named after its module, fetched when first shown; the sign-in
// screen, the first screen of every start without a session, comes with the entry instead.

export const AuthCallbackPage = lazy(() =>
  import("../core/auth/AuthCallbackPage").then((module) => ({ default: module.AuthCallbackPage })),
);
export const DesktopSignInPage = lazy(() =>
  import("../core/auth/DesktopSignInPage").then((module) => ({
    default: module.DesktopSignInPage,
  })),
);
// The signed-in layout and the device's sync are not needed to show the sign-in screen.
export const SignedInShell = lazy(() =>
  import("./SignedInShell").then((module) => ({ default: module.SignedInShell })),
);
export const RingkasanPage = lazy(() =>
  import("../reports/RingkasanPage").then((module) => ({ default: module.RingkasanPage })),
);
export const KasirPage = lazy(() =>
  import("../sales/KasirPage").then((module) => ({ default: module.KasirPage })),
);
export const TransaksiPage = lazy(() =>
  import("../records/TransaksiPage").then((module) => ({ default: module.TransaksiPage })),
);
export const DiskonPage = lazy(() =>
  import("../records/DiskonPage").then((module) => ({ default: module.DiskonPage })),
);
export const ProdukPage = lazy(() =>
  import("../records/ProdukPage").then((module) => ({ default: module.ProdukPage })),
);
export const PengeluaranPage = lazy(() =>
  import("../records/PengeluaranPage").then((module) => ({ default: module.PengeluaranPage })),
);
export const PengaturanPage = lazy(() =>
  import("../settings/PengaturanPage").then((module) => ({ default: module.PengaturanPage })),
);
export const AiConnectPage = lazy(() =>
  import("../ai/AiConnectPage").then((module) => ({ default: module.AiConnectPage })),
);
export const AiConnectAuthorizePage = lazy(() =>
  import("../ai/AiConnectAuthorizePage").then((module) => ({
    default: module.AiConnectAuthorizePage,
  })),
);
export const PetunjukPage = lazy(() =>
  import("../settings/guide/PetunjukPage").then((module) => ({ default: module.PetunjukPage })),
);
