import { useState } from "react";
import { useNavigate } from "react-router";
import { isNativeHost } from "../environment/isNativeHost";
import { startDesktopSignIn } from "../session/desktopSignIn/startDesktopSignIn";
import { useDesktopSignInLinks } from "../session/desktopSignIn/useDesktopSignInLinks";
import { returnPath } from "../session/returnPath";
import { listSavedAccounts, type SavedAccount } from "../session/savedAccounts";
import { checkToken } from "../session/tokenCheck";
import { setNativeSessionToken } from "../session/tokenStore";
import { useMediaQuery } from "../shell/useMediaQuery";
import { LoadingScreen } from "../ui/Spinner";
import { emailSignIn, type SignInMode } from "./emailSignIn";
import { browserGoogleSignIn, googleFailureText } from "./googleSignIn";
import { SignInForm } from "./SignInForm";
import { SignInIntro } from "./SignInIntro";
import { useSignInOpening } from "./useSignInOpening";

const UNEXPECTED = "Terjadi kesalahan yang tidak terduga";
const ACCOUNT_NOT_VERIFIED =
  "Sesi akun ini belum dapat diverifikasi. Coba lagi atau masuk dengan Google.";
const DESKTOP_GOOGLE_NOTE =
  "Pilih akun Google di browser, lalu ketuk Buka Tavelo untuk menyelesaikan login.";
const LINK_VERIFYING = "Memverifikasi login Google…";
const LINK_VERIFIED = "Login berhasil. Membuka ruang kerja Anda…";
const LINK_REFUSED = "Login Google tidak dapat diverifikasi. Silakan coba lagi.";
const LINK_CHECK_FAILED = "Sesi login belum dapat diperiksa. Periksa koneksi lalu coba lagi.";

const messageOf = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : fallback;

/** The sign-in screen ("/login"): e-mail, Google and, inside the host, the saved accounts. */
export function SignInPage() {
  const navigate = useNavigate();
  const twoColumns = useMediaQuery("(min-width: 1024px)");
  const [mode, setMode] = useState<SignInMode>("signin");
  const [showForm, setShowForm] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [note, setNote] = useState<string | null>(null);
  const [submitting, setSubmitting] = useState(false);
  const [googleBusy, setGoogleBusy] = useState(false);
  const [checkingAccount, setCheckingAccount] = useState<string | null>(null);
  const [accounts] = useState(() => (isNativeHost() ? listSavedAccounts() : []));
  const opening = useSignInOpening(setError);
  const goOn = () => navigate(returnPath(), { replace: true });

  useDesktopSignInLinks({
    verifying() {
      setError(null);
      setNote(LINK_VERIFYING);
    },
    verified() {
      setNote(LINK_VERIFIED);
      goOn();
    },
    refused() {
      setNote(null);
      setError(LINK_REFUSED);
      setGoogleBusy(false);
    },
    failed() {
      setNote(null);
      setError(LINK_CHECK_FAILED);
      setGoogleBusy(false);
    },
  });

  const submit = async (email: string, password: string) => {
    setError(null);
    setSubmitting(true);
    try {
      await emailSignIn(mode, email, password);
      goOn();
    } catch (failure) {
      setError(messageOf(failure, UNEXPECTED));
      setSubmitting(false);
    }
  };

  const google = async () => {
    setError(null);
    setNote(null);
    setGoogleBusy(true);
    try {
      if (isNativeHost()) {
        await startDesktopSignIn();
        // The button stays busy until the browser hands the session back.
        setNote(DESKTOP_GOOGLE_NOTE);
        return;
      }
      await browserGoogleSignIn();
    } catch (failure) {
      setError(googleFailureText(failure));
      setGoogleBusy(false);
    }
  };

  const chooseAccount = async (account: SavedAccount) => {
    setError(null);
    setCheckingAccount(account.id);
    const accepted = await checkToken(account.token);
    setCheckingAccount(null);
    if (!accepted) {
      setError(ACCOUNT_NOT_VERIFIED);
      return;
    }
    setNativeSessionToken(account.token);
    goOn();
  };

  if (opening) return <LoadingScreen text="Memuat..." className="h-full" />;

  const form = (
    <SignInForm
      mode={mode}
      error={error}
      note={note}
      submitting={submitting}
      googleBusy={googleBusy}
      accounts={accounts}
      checkingAccount={checkingAccount}
      onSubmit={(email, password) => void submit(email, password)}
      onGoogle={() => void google()}
      onChooseAccount={(account) => void chooseAccount(account)}
      onSwitchMode={() => {
        setMode((current) => (current === "signin" ? "signup" : "signin"));
        setError(null);
      }}
    />
  );

  return (
    <main className="h-full overflow-y-auto bg-background">
      {twoColumns ? (
        <div className="grid min-h-full grid-cols-2">
          <div className="bg-muted/60">
            <SignInIntro mode={mode} />
          </div>
          <div className="flex items-center">{form}</div>
        </div>
      ) : showForm ? (
        <div className="flex min-h-full items-center">{form}</div>
      ) : (
        <SignInIntro mode={mode} onContinue={() => setShowForm(true)} />
      )}
    </main>
  );
}
