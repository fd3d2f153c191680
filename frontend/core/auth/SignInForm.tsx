import { useState, type FormEvent } from "react";
import type { SavedAccount } from "../session/savedAccounts";
import { Button } from "../ui/Button";
import { Field } from "../ui/Field";
import { Input } from "../ui/Input";
import { Spinner } from "../ui/Spinner";
import { PASSWORD_TOO_SHORT, type SignInMode } from "./emailSignIn";
import { SavedAccountList } from "./SavedAccountList";
import { SignInNotice } from "./SignInNotice";

export interface SignInFormProps {
  mode: SignInMode;
  error: string | null;
  note: string | null;
  submitting: boolean;
  googleBusy: boolean;
  accounts: SavedAccount[];
  checkingAccount: string | null;
  onSubmit(email: string, password: string): void;
  onGoogle(): void;
  onChooseAccount(account: SavedAccount): void;
  onSwitchMode(): void;
}

const TEXTS = {
  signin: {
    title: "Selamat datang kembali",
    subtitle: "Masuk ke tavelo untuk melanjutkan",
    submit: "Masuk",
    switchQuestion: "Belum punya akun?",
    switchAction: "Daftar",
  },
  signup: {
    title: "Buat akun",
    subtitle: "Mari daftar untuk memulai",
    submit: "Daftar",
    switchQuestion: "Sudah punya akun?",
    switchAction: "Masuk",
  },
} as const;

function GoogleMark() {
  return (
    <svg viewBox="0 0 24 24" aria-hidden="true">
      <path
        fill="#4285F4"
        d="M22.6 12.3c0-.8-.1-1.5-.2-2.2H12v4.2h5.9a5 5 0 0 1-2.2 3.3v2.7h3.6c2.1-1.9 3.3-4.8 3.3-8z"
      />
      <path
        fill="#34A853"
        d="M12 23c3 0 5.5-1 7.3-2.7l-3.6-2.7c-1 .7-2.2 1.1-3.7 1.1-2.9 0-5.3-1.9-6.2-4.5H2.1v2.8A11 11 0 0 0 12 23z"
      />
      <path fill="#FBBC05" d="M5.8 14.2a6.6 6.6 0 0 1 0-4.3V7.1H2.1a11 11 0 0 0 0 9.9l3.7-2.8z" />
      <path
        fill="#EA4335"
        d="M12 5.4c1.6 0 3.1.6 4.2 1.6l3.2-3.2A11 11 0 0 0 2.1 7.1l3.7 2.8C6.7 7.3 9.1 5.4 12 5.4z"
      />
    </svg>
  );
}

export function SignInForm(props: SignInFormProps) {
  const { mode, error, note, submitting, googleBusy, accounts, checkingAccount } = props;
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const texts = TEXTS[mode];
  const busy = submitting || checkingAccount !== null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    props.onSubmit(email.trim(), password);
  };

  return (
    <section className="mx-auto flex w-full max-w-sm flex-col gap-6 p-8">
      <div className="flex flex-col gap-1">
        <h2 className="text-2xl font-extrabold tracking-tight">{texts.title}</h2>
        <p className="text-sm text-muted-foreground">{texts.subtitle}</p>
      </div>
      <SignInNotice error={error} note={note} />
      <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
        <Field label="Email">
          <Input
            type="email"
            autoComplete="email"
            placeholder="Alamat email"
            value={email}
            onChange={(event) => setEmail(event.target.value)}
            required
          />
        </Field>
        <Field label="Kata Sandi" hint={mode === "signup" ? PASSWORD_TOO_SHORT : undefined}>
          <Input
            type="password"
            autoComplete={mode === "signup" ? "new-password" : "current-password"}
            placeholder="Kata sandi"
            value={password}
            onChange={(event) => setPassword(event.target.value)}
            required
          />
        </Field>
        <Button type="submit" size="lg" disabled={busy}>
          {submitting ? <Spinner size="sm" className="text-primary-foreground" /> : null}
          {texts.submit}
        </Button>
      </form>
      <div className="flex items-center gap-3 text-xs font-semibold uppercase text-muted-foreground">
        <span className="h-px flex-1 bg-border" />
        atau
        <span className="h-px flex-1 bg-border" />
      </div>
      <Button variant="outline" size="lg" disabled={googleBusy || busy} onClick={props.onGoogle}>
        {googleBusy ? <Spinner size="sm" /> : <GoogleMark />}
        Lanjutkan dengan Google
      </Button>
      <SavedAccountList
        accounts={accounts}
        checking={checkingAccount}
        disabled={busy}
        onChoose={props.onChooseAccount}
      />
      <p className="text-center text-sm text-muted-foreground">
        {texts.switchQuestion}{" "}
        <button
          type="button"
          className="font-bold text-primary hover:underline"
          onClick={props.onSwitchMode}
        >
          {texts.switchAction}
        </button>
      </p>
    </section>
  );
}
