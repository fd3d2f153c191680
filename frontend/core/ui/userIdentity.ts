/** The parts of a user object that names and avatars are made from. */
export interface UserIdentity {
  name?: string | null;
  email?: string | null;
  image?: string | null;
}

function words(text: string): string[] {
  return text.trim().split(/\s+/).filter(Boolean);
}

/** First letters of the words, upper-cased, at most two; empty when there are no words. */
export function initialsOf(text: string): string {
  return words(text)
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? "")
    .join("")
    .toUpperCase();
}

/** Avatar letters: from the name, else the e-mail's first letter, else "U". */
export function userInitials(user: UserIdentity | null | undefined): string {
  const fromName = initialsOf(user?.name ?? "");
  if (fromName) return fromName;
  const email = user?.email?.trim() ?? "";
  if (email) return (Array.from(email)[0] ?? "").toUpperCase();
  return "U";
}

/** The name to show: the user's name, else the e-mail's local part, else the fallback. */
export function displayName(user: UserIdentity | null | undefined, fallback = "User"): string {
  const name = user?.name?.trim();
  if (name) return name;
  const local = user?.email?.split("@")[0]?.trim();
  return local || fallback;
}
