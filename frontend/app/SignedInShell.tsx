import { SyncController } from "../core/offline/controller/SyncController";
import { AppLayout } from "../core/shell/AppLayout";

/** The layout of the signed-in screens with the device's sync controller around it. */
export function SignedInShell() {
  return (
    <SyncController>
      <AppLayout />
    </SyncController>
  );
}
