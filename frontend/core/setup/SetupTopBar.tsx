import { LogOut, Moon, Sun } from "lucide-react";
import { useAuth } from "../session/AuthProvider";
import { useThemeToggle } from "../shell/theme/useThemeToggle";
import { Avatar } from "../ui/Avatar";
import { BrandIcon } from "../ui/BrandIcon";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "../ui/DropdownMenu";
import { displayName, initialsOf } from "../ui/userIdentity";

export function SetupTopBar({ busy }: { busy: boolean }) {
  const { user, signOut } = useAuth();
  const theme = useThemeToggle();
  const name = displayName(user, "Pengguna");

  return (
    <header className="flex items-center gap-3 border-b bg-card/80 px-4 py-3 backdrop-blur sm:px-6">
      <BrandIcon />
      <span className="text-lg font-extrabold tracking-tight">tavelo</span>
      <span aria-hidden="true" className="h-5 w-px bg-border" />
      <span className="truncate text-sm font-semibold text-muted-foreground">Penyiapan toko</span>
      <DropdownMenu>
        <DropdownMenuTrigger
          aria-label="Menu profil"
          className="ml-auto rounded-full focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        >
          <Avatar user={user} initials={initialsOf(name)} />
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" className="w-64">
          <div className="flex items-center gap-3 px-2.5 py-2">
            <Avatar user={user} initials={initialsOf(name)} />
            <div className="min-w-0">
              <p className="truncate text-sm font-bold">{name}</p>
              <p className="truncate text-xs text-muted-foreground">{user?.email}</p>
            </div>
          </div>
          <DropdownMenuSeparator />
          <DropdownMenuItem onSelect={theme.toggle}>
            {theme.next === "dark" ? <Moon aria-hidden="true" /> : <Sun aria-hidden="true" />}
            {theme.next === "dark" ? "Gunakan mode gelap" : "Gunakan mode terang"}
          </DropdownMenuItem>
          <DropdownMenuItem disabled={busy} onSelect={() => void signOut()}>
            <LogOut aria-hidden="true" />
            Keluar
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </header>
  );
}
