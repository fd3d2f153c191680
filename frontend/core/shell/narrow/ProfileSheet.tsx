import { LogOut, Moon, ShieldCheck, Sun } from "lucide-react";
import { isNativeHost } from "../../environment/isNativeHost";
import { useAuth } from "../../session/AuthProvider";
import { SavedAccountsSwitcher } from "../../session/SavedAccountsSwitcher";
import { Avatar } from "../../ui/Avatar";
import { Badge } from "../../ui/Badge";
import { Button } from "../../ui/Button";
import { Sheet, SheetContent, SheetTrigger } from "../../ui/Sheet";
import { displayName } from "../../ui/userIdentity";
import { useThemeToggle } from "../theme/useThemeToggle";
import { useLogout } from "../useLogout";

/** The header's avatar button and the full-screen "Profil" sheet it opens. */
export function ProfileSheet() {
  const { user } = useAuth();
  const theme = useThemeToggle();
  const logout = useLogout();
  const role = typeof user?.role === "string" && user.role ? user.role : "User";
  const admin = role === "admin";

  return (
    <Sheet>
      <SheetTrigger
        aria-label="Profil"
        className="rounded-full focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        {/* The initials are a picture of the account; the button's name is "Profil". */}
        <span aria-hidden="true">
          <Avatar user={user} className="size-9" />
        </span>
      </SheetTrigger>
      <SheetContent title="Profil">
        <div className="mx-auto flex w-full max-w-md flex-col gap-5">
          <div className="flex flex-col items-center gap-2 pt-2 text-center">
            <Avatar user={user} className="size-20 text-2xl" />
            <p className="text-lg font-extrabold">{displayName(user)}</p>
            <p className="text-sm text-muted-foreground">{user?.email || "No email"}</p>
            <Badge tone={admin ? "primary" : "neutral"} data-testid="role-badge">
              {admin ? <ShieldCheck aria-hidden="true" /> : null}
              {role}
            </Badge>
          </div>
          {isNativeHost() ? <SavedAccountsSwitcher /> : null}
          <div className="flex flex-col gap-2">
            <Button variant="outline" size="lg" onClick={theme.toggle}>
              {theme.next === "dark" ? <Moon aria-hidden="true" /> : <Sun aria-hidden="true" />}
              {theme.next === "dark" ? "Dark Mode" : "Light Mode"}
            </Button>
            <Button variant="danger" size="lg" onClick={() => void logout()}>
              <LogOut aria-hidden="true" />
              Logout
            </Button>
          </div>
        </div>
      </SheetContent>
    </Sheet>
  );
}
