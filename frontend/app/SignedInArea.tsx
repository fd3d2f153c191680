import { OrganizationProvider } from "../core/organization/OrganizationProvider";
import { AuthProvider } from "../core/session/AuthProvider";
import { RequireSignedIn } from "../core/shell/guards/RequireSignedIn";
import { CartProvider } from "../sales/cart/CartProvider";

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
