import { Navigate, Outlet } from "react-router";
import { useRole } from "../../organization/OrganizationProvider";

export function RequireAdmin() {
  const role = useRole();
  if (role !== "admin") return <Navigate to="/kasir" replace />;
  return <Outlet />;
}
