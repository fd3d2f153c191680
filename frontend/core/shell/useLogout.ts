import { useNavigate } from "react-router";
import { useAuth } from "../session/AuthProvider";

/** Signs out and opens the sign-in screen. */
export function useLogout(): () => Promise<void> {
  const { signOut } = useAuth();
  const navigate = useNavigate();
  return async () => {
    await signOut();
    navigate("/login", { replace: true });
  };
}
