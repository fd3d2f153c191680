import { CartProvider } from "../../sales/cart/CartProvider";
import { OrganizationProvider } from "../organization/OrganizationProvider";
import { AuthProvider } from "../session/AuthProvider";
import { RequireSignedIn } from "./guards/RequireSignedIn";

/** Session, store, then cart: the providers every signed-in route lives in. */
export function SignedInArea() {
  return (
    <AuthProvider>
      <OrganizationProvider>
        <CartProvider>
          <RequireSignedIn />
        </CartProvider>
      </OrganizationProvider>
    </AuthProvider>
  );
}
