import type { OrganizationMember, OrganizationRecord } from "../api/organizations";
import type { Member, Organization } from "./organizationTypes";

/** Metadata arrives as a JSON text or as an object; a text that is not JSON counts as none. */
export function parseMetadata(metadata: unknown): unknown {
  if (typeof metadata !== "string") return metadata ?? null;
  try {
    return JSON.parse(metadata) as unknown;
  } catch {
    return null;
  }
}

export function normalizeOrganization(record: OrganizationRecord): Organization {
  return {
    id: record.id,
    name: record.name,
    slug: record.slug,
    logo: record.logo ?? "",
    metadata: parseMetadata(record.metadata),
    createdAt: record.createdAt,
  };
}

export function normalizeMember(member: OrganizationMember): Member {
  return {
    id: member.id,
    userId: member.userId,
    role: member.role,
    user: { ...member.user, image: member.user?.image ?? null },
  };
}
