import { useState } from "react";
import { useOrganization } from "./OrganizationProvider";
import type { Organization } from "./organizationTypes";

/**
 * Switching from a picker: a failure is swallowed (the provider's error shows it), a success
 * calls `done` so that the picker closes.
 */
export function useStoreSwitch(done: () => void) {
  const { setCurrentOrganization, currentOrganization } = useOrganization();
  const [switchingId, setSwitchingId] = useState<string | null>(null);

  const choose = async (organization: Organization) => {
    if (switchingId) return;
    if (organization.id === currentOrganization?.id) {
      done();
      return;
    }
    setSwitchingId(organization.id);
    try {
      await setCurrentOrganization(organization);
      done();
    } catch {
      // The provider publishes what went wrong.
    } finally {
      setSwitchingId(null);
    }
  };

  return { choose, switchingId };
}
