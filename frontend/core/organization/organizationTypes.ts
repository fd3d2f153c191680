import type { MemberRole, MemberUser } from "../api/organizations";

export interface Member {
  id: string;
  userId: string;
  role: MemberRole;
  user: MemberUser;
}

/** A store as the screens hold it; only the active store carries its members. */
export interface Organization {
  id: string;
  name: string;
  slug: string;
  /** URL of the logo, or "" without one. */
  logo: string;
  /** The store's settings container: a parsed JSON value, or null. */
  metadata: unknown;
  createdAt: string;
  members?: Member[];
}
