// The fonts travel with the client: the desktop host often starts offline and a shop's
// browser may block outside hosts, so the page must never depend on a font service.
// Each file declares every script subset with its unicode range; the browser fetches only
// the subsets a page's text needs. Weights are the ones the screens use.
import "@fontsource/manrope/400.css";
import "@fontsource/manrope/500.css";
import "@fontsource/manrope/600.css";
import "@fontsource/manrope/700.css";
import "@fontsource/manrope/800.css";
import "@fontsource/jetbrains-mono/400.css";
