import { LogOut, Moon, Sun } from "lucide-react";
import { useAuth } from "../../session/AuthProvider";
import { Avatar } from "../../ui/Avatar";
import { Button } from "../../ui/Button";
import { displayName } from "../../ui/userIdentity";
import { useThemeToggle } from "../theme/useThemeToggle";
import { useLogout } from "../useLogout";
import { SidebarCard } from "./SidebarCard";

export function ProfileCard({ collapsed }: { collapsed: boolean }) {
  const { user } = useAuth();
  const theme = useThemeToggle();
  const logout = useLogout();
  const ThemeIcon = theme.next === "dark" ? Moon : Sun;
  const themeLabel = theme.next === "dark" ? "Dark" : "Light";

  if (collapsed) {
    return (
      <SidebarCard className="flex flex-col items-center gap-2">
        <Button
          variant="ghost"
          size="icon-sm"
          aria-label={themeLabel}
          title={themeLabel}
          onClick={theme.toggle}
        >
          <ThemeIcon aria-hidden="true" />
        </Button>
        <Avatar user={user} />
      </SidebarCard>
    );
  }

  return (
    <SidebarCard className="flex flex-col gap-2">
      <div className="flex items-center gap-3 px-1 pt-1">
        <Avatar user={user} />
        <div className="min-w-0">
          <p className="truncate text-sm font-bold">{displayName(user)}</p>
          <p className="truncate text-xs text-muted-foreground">{user?.email || "No email"}</p>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-1.5">
        <Button variant="outline" size="sm" onClick={theme.toggle}>
          <ThemeIcon aria-hidden="true" />
          {themeLabel}
        </Button>
        <Button variant="outline" size="sm" onClick={() => void logout()}>
          <LogOut aria-hidden="true" />
          Logout
        </Button>
      </div>
    </SidebarCard>
  );
}
