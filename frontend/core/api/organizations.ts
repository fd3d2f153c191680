import {
  errorMember,
  errorText,
  fixedText,
  pathSegment,
  requestJson,
  requestVoid,
} from "../http/request";
import { uploadImage } from "./imageUpload";

export type MemberRole = "admin" | "user";

/** A store as the service sends it; `metadata` may arrive as a JSON text or as an object. */
export interface OrganizationRecord {
  id: string;
  name: string;
  slug: string;
  logo: string | null;
  metadata: unknown;
  createdAt: string;
}

export interface MemberUser {
  id: string;
  email: string;
  name: string | null;
  image: string | null;
}

export interface OrganizationMember {
  id: string;
  userId: string;
  role: MemberRole;
  user: MemberUser;
}

export interface OrganizationInput {
  name: string;
  slug?: string;
  logo?: string | null;
  metadata?: string | object | null;
}

export interface MemberInput {
  email: string;
  role: MemberRole;
}

const BASE = "/organizations";

const organizationPath = (id: string) => `${BASE}/${pathSegment(id)}`;
const memberPath = (id: string, memberId: string) =>
  `${organizationPath(id)}/members/${pathSegment(memberId)}`;

export function fetchOrganizations(
  offset = 0,
  limit = 10,
  search?: string,
): Promise<OrganizationRecord[]> {
  return requestJson({
    path: BASE,
    query: { offset, limit, search: search || undefined },
    failure: fixedText("Failed to fetch organizations"),
  });
}

export async function fetchActiveOrganizationId(): Promise<string | null> {
  const body = await requestJson<{ organizationId?: string | null } | null>({
    path: `${BASE}/active`,
    failure: fixedText("Failed to fetch active organization"),
  });
  return body?.organizationId ?? null;
}

export function setActiveOrganization(organizationId: string | null): Promise<void> {
  return requestVoid({
    method: "PATCH",
    path: `${BASE}/active`,
    body: { organizationId },
    failure: errorText("Failed to set active organization"),
  });
}

export function fetchOrganization(id: string): Promise<OrganizationRecord> {
  return requestJson({
    path: organizationPath(id),
    failure: fixedText("Failed to fetch organization"),
  });
}

export function createOrganization(organization: OrganizationInput): Promise<OrganizationRecord> {
  return requestJson({
    method: "POST",
    path: BASE,
    body: organization,
    failure: fixedText("Failed to create organization"),
  });
}

export function updateOrganization(
  id: string,
  changes: Partial<OrganizationInput>,
): Promise<OrganizationRecord> {
  return requestJson({
    method: "PATCH",
    path: organizationPath(id),
    body: changes,
    failure: fixedText("Failed to update organization"),
  });
}

export function deleteOrganization(id: string): Promise<void> {
  return requestVoid({
    method: "DELETE",
    path: organizationPath(id),
    failure: fixedText("Failed to delete organization"),
  });
}

export function fetchOrganizationMembers(id: string): Promise<OrganizationMember[]> {
  return requestJson({
    path: `${organizationPath(id)}/members`,
    failure: fixedText("Failed to fetch organization members"),
  });
}

export function addOrganizationMember(
  id: string,
  member: MemberInput,
): Promise<OrganizationMember> {
  return requestJson({
    method: "POST",
    path: `${organizationPath(id)}/members`,
    body: member,
    failure: errorMember("Gagal menambah anggota toko"),
  });
}

export function updateOrganizationMember(
  id: string,
  memberId: string,
  changes: Partial<MemberInput>,
): Promise<OrganizationMember> {
  return requestJson({
    method: "PATCH",
    path: memberPath(id, memberId),
    body: changes,
    failure: fixedText("Failed to update organization member"),
  });
}

export function removeOrganizationMember(id: string, memberId: string): Promise<void> {
  return requestVoid({
    method: "DELETE",
    path: memberPath(id, memberId),
    failure: fixedText("Failed to remove organization member"),
  });
}

export function uploadOrganizationLogo<T = unknown>(id: string, file: File): Promise<T> {
  return uploadImage(`${organizationPath(id)}/logo/upload-url`, file, "Failed to upload logo");
}
