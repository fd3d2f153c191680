import { useMemo } from "react";
import { useSearchParams } from "react-router";
import { AuthFrame } from "../core/auth/AuthFrame";
import { ApprovalForm } from "./approval/ApprovalForm";
import { liveTicket } from "./approval/approvalTicket";

function ExpiredRequest() {
  return (
    <div className="flex flex-col gap-2">
      <h1 className="text-xl font-extrabold">Permintaan kedaluwarsa</h1>
      <p className="text-sm text-muted-foreground">Kembali ke aplikasi AI dan ulangi koneksi.</p>
    </div>
  );
}

/** Where an outside AI application's sign-in asks the user to pick a store and allow access. */
export function AiConnectAuthorizePage() {
  const [params] = useSearchParams();
  const ticket = params.get("ticket");
  const payload = useMemo(() => liveTicket(ticket, Date.now()), [ticket]);
  return (
    <AuthFrame>
      {ticket && payload ? (
        <ApprovalForm
          ticket={ticket}
          payload={payload}
          onDecided={(redirect) => window.location.assign(redirect)}
        />
      ) : (
        <ExpiredRequest />
      )}
    </AuthFrame>
  );
}
