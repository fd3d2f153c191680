import { endpointSettings, missingSettingError } from "../../config/endpoints";
import { openUrl } from "../../native";
import { rememberExpectedState } from "./stateRecords";

/**
 * Starts Google sign-in in the system browser: the web edition's desktop sign-in page runs it
 * and hands the session back through a deep link that carries this state.
 */
export async function startDesktopSignIn(): Promise<void> {
  const state = crypto.randomUUID();
  await rememberExpectedState(state);
  const { webOrigin } = endpointSettings();
  if (!webOrigin) throw missingSettingError("VITE_TAVELO_WEB_ORIGIN");
  const page = new URL(`${webOrigin}/auth/desktop-sign-in`);
  page.searchParams.set("state", state);
  await openUrl(page.toString());
}
