import { OrganizationProvider } from "../organization/OrganizationProvider";
import { AuthProvider } from "../session/AuthProvider";
import { RequireSignedIn } from "./guards/RequireSignedIn";

/** Session, then store: the providers every signed-in route lives in. */
export function SignedInArea() {
  return (
    <AuthProvider>
      <OrganizationProvider>
        <RequireSignedIn />
      </OrganizationProvider>
    </AuthProvider>
  );
}
