import { Navigate } from "react-router";
import { useRole } from "../../organization/OrganizationProvider";
import { homePath } from "../navigation";

export function HomeRedirect() {
  const role = useRole();
  return <Navigate to={homePath(role === "admin")} replace />;
}
