/** The signed-in user as the service sends it; members beyond these are kept as they come. */
export interface SessionUser {
  id: string;
  email: string;
  name?: string | null;
  image?: string | null;
  role?: string | null;
  [member: string]: unknown;
}

/** The session object the screens see: the auth client's in a browser, a marker in the host. */
export interface SessionInfo {
  id: string;
  userId: string;
  [member: string]: unknown;
}

/** The auth service's answer to a session query. */
export interface AuthSessionResult {
  session: SessionInfo & { token: string };
  user: SessionUser;
}
