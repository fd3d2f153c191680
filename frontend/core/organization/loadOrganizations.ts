import {
  fetchActiveOrganizationId,
  fetchOrganizationMembers,
  fetchOrganizations,
  setActiveOrganization,
} from "../api/organizations";
import { normalizeMember, normalizeOrganization } from "./normalizeOrganization";
import type { Organization } from "./organizationTypes";

export const NEW_STORE_NOT_LISTED = "Toko baru belum tersedia. Coba lagi.";
const STORE_LIST_LIMIT = 100;

export interface LoadedOrganizations {
  organizations: Organization[];
  current: Organization | null;
}

/**
 * The user's stores and the one to work in: the asked-for store, else the one the service (or,
 * in the host, the device) reports as active, else the first. The service is told when the
 * choice differs from what it reported.
 */
export async function loadOrganizations(wantedId?: string): Promise<LoadedOrganizations> {
  const records: unknown = await fetchOrganizations(0, STORE_LIST_LIMIT);
  const organizations = Array.isArray(records) ? records.map(normalizeOrganization) : [];
  if (wantedId && !organizations.some((organization) => organization.id === wantedId)) {
    throw new Error(NEW_STORE_NOT_LISTED);
  }
  const first = organizations[0];
  if (!first) return { organizations, current: null };

  const reported = await fetchActiveOrganizationId();
  const chosen =
    organizations.find((organization) => organization.id === wantedId) ??
    organizations.find((organization) => organization.id === reported) ??
    first;
  if (reported !== chosen.id) await setActiveOrganization(chosen.id);
  const members: unknown = await fetchOrganizationMembers(chosen.id);
  return {
    organizations,
    current: { ...chosen, members: Array.isArray(members) ? members.map(normalizeMember) : [] },
  };
}
