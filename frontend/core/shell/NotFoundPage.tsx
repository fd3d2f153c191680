import { useNavigate } from "react-router";
import { useAuth } from "../session/AuthProvider";
import { Button } from "../ui/Button";

export function NotFoundPage() {
  const { user } = useAuth();
  const navigate = useNavigate();
  // The user object's own role decides, as the store role may not be known on this screen.
  const back = user?.role === "admin" ? "/ringkasan" : "/kasir";
  return (
    <div className="flex min-h-[60vh] flex-col items-center justify-center gap-3 text-center">
      <p className="text-6xl font-extrabold text-primary">404</p>
      <p className="text-muted-foreground">Halaman tidak ditemukan.</p>
      <Button onClick={() => navigate(back)}>Kembali</Button>
    </div>
  );
}
