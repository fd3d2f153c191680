import { isNativeHost } from "../core/environment/isNativeHost";
import { openUrl } from "../core/native";

/**
 * Opens a page outside the client: the host's URL opener hands it to the default browser; a
 * browser opens a new tab that gets neither the opener nor the referrer. Rejects when the host
 * refuses or cannot open it.
 */
export async function openOutsidePage(url: string): Promise<void> {
  if (isNativeHost()) {
    await openUrl(url);
    return;
  }
  window.open(url, "_blank", "noopener,noreferrer");
}
