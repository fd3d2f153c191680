import { readSnapshot } from "./snapshotStore";
import { currentStoreContext } from "./storeContext";

export interface BackupFile {
  name: string;
  content: string;
}

/** The active store's snapshot as stored on the device, as a file the user keeps. */
export async function makeBackup(): Promise<BackupFile> {
  const context = currentStoreContext();
  const data = await readSnapshot(context.snapshotKey);
  return {
    name: `tavelo-offline-${context.storeId}.json`,
    content: JSON.stringify(
      { user_id: context.accountId, organization_id: context.storeId, data: data ?? undefined },
      null,
      2,
    ),
  };
}

const URL_RELEASE_DELAY_MS = 1000;

/** Starts the browser engine's download of the file through a short-lived object URL. */
export function offerDownload(file: BackupFile): void {
  const url = URL.createObjectURL(new Blob([file.content], { type: "application/json" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.name;
  link.rel = "noopener";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), URL_RELEASE_DELAY_MS);
}
