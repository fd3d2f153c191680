import { afterEach, describe, expect, it } from "vitest";
import { recordFetch } from "../../test/fetchRecorder";
import { enterDesktopHost, leaveDesktopHost } from "../../test/hostMarkers";
import { nativeSessionToken } from "../session/tokenStore";
import { emailSignIn, nameFromEmail } from "./emailSignIn";

afterEach(leaveDesktopHost);

// The service as the host sees it: no cookie session for the web view, so get-session answers
// null; "/users/me" accepts only the token named here.
let acceptedToken = "";
function hostService() {
  return recordFetch((request) => {
    const path = new URL(request.url).pathname;
    if (path === "/auth/sign-in/email") {
      return Response.json({ token: "tok-answer", user: { id: "u1", email: "a@toko.id" } });
    }
    if (path === "/auth/get-session") return Response.json(null);
    if (path === "/users/me") {
      const accepted = request.headers.authorization === `Bearer ${acceptedToken}`;
      return new Response(null, { status: accepted ? 200 : 401 });
    }
    return new Response(null, { status: 404 });
  });
}

describe("e-mail sign-in inside the host", () => {
  it("keeps the answer's token when the service accepts it, and refuses it otherwise", async () => {
    enterDesktopHost();
    const { requests } = hostService();
    acceptedToken = "someone-else";
    await expect(emailSignIn("signin", "a@toko.id", "rahasia-123")).rejects.toThrow(
      "Sesi belum dapat diverifikasi. Silakan coba lagi.",
    );
    expect(nativeSessionToken()).toBeNull();

    acceptedToken = "tok-answer";
    await emailSignIn("signin", "a@toko.id", "rahasia-123");
    expect(nativeSessionToken()).toBe("tok-answer");
    expect(requests.map((request) => new URL(request.url).pathname)).toContain("/auth/get-session");
  });

  it("refuses a short password for a new account before asking the service", async () => {
    const { requests } = recordFetch();
    await expect(emailSignIn("signup", "a@toko.id", "1234567")).rejects.toThrow(
      "Kata sandi minimal 8 karakter",
    );
    expect(requests).toEqual([]);
  });

  it.each([
    ["ana@toko.id", "ana"],
    ["@toko.id", "Pengguna"],
  ])("names the account for %s %s", (email, name) => {
    expect(nameFromEmail(email)).toBe(name);
  });
});
