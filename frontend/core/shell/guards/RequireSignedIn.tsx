import { useEffect } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { useAuth } from "../../session/AuthProvider";
import { rememberReturnPath } from "../../session/returnPath";
import { LoadingScreen } from "../../ui/Spinner";

const APPROVAL_PATH = "/ai-connect/authorize";

function RedirectToSignIn() {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    // The approval page is the one place a signed-out visitor comes back to after signing in.
    if (pathname === APPROVAL_PATH) rememberReturnPath(`${pathname}${search}`);
    navigate("/login", { replace: true });
  }, [pathname, search, navigate]);
  return null;
}

export function RequireSignedIn() {
  const { user, loading } = useAuth();
  if (loading) return <LoadingScreen text="Loading..." className="h-full" />;
  if (!user) return <RedirectToSignIn />;
  return <Outlet />;
}
