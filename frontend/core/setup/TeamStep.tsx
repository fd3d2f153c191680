import { CircleCheck } from "lucide-react";
import { Field } from "../ui/Field";
import { Input } from "../ui/Input";

interface TeamStepProps {
  storeName: string;
  email: string;
  onEmailChange: (email: string) => void;
  memberAdded: boolean;
  disabled: boolean;
}

export function TeamStep({
  storeName,
  email,
  onEmailChange,
  memberAdded,
  disabled,
}: TeamStepProps) {
  return (
    <div className="flex flex-col gap-5">
      <div className="flex items-start gap-3 rounded-lg border border-success/30 bg-success/10 px-4 py-3">
        <CircleCheck className="mt-0.5 size-5 shrink-0 text-success" aria-hidden="true" />
        <div className="text-sm">
          <p className="font-bold">{`${storeName} berhasil dibuat`}</p>
          <p className="text-muted-foreground">
            {memberAdded
              ? "Anggota tim sudah ditambahkan. Sekarang buka ruang kerja toko Anda."
              : "Satu langkah lagi. Tambahkan anggota tim atau lanjutkan sendiri."}
          </p>
        </div>
      </div>
      {memberAdded ? null : (
        <>
          <Field
            label="Email anggota"
            labelNote="Opsional"
            hint="Akun dengan email ini perlu masuk ke Tavelo terlebih dahulu."
          >
            <Input
              type="email"
              name="memberEmail"
              autoComplete="off"
              placeholder="nama@contoh.com"
              value={email}
              disabled={disabled}
              onChange={(event) => onEmailChange(event.target.value)}
            />
          </Field>
          <p className="rounded-lg bg-muted px-4 py-3 text-sm text-muted-foreground">
            Anggota ditambahkan dengan peran pengguna. Anda tetap menjadi admin toko.
          </p>
        </>
      )}
    </div>
  );
}
