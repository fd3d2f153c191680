import { useAuth } from "../../core/session";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../core/ui/Card";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";

// No phone number is stored; the field shows the form one takes.
const PHONE_EXAMPLE = "+62 812 3456 7890";

/** The signed-in user's name and e-mail, read-only. */
export function ProfilePanel() {
  const { user, loading } = useAuth();
  const shown = (value: string | null | undefined) => (loading ? "Loading..." : (value ?? ""));
  return (
    <Card>
      <CardHeader>
        <CardTitle>Profil</CardTitle>
        <CardDescription>Informasi akun yang sedang masuk</CardDescription>
      </CardHeader>
      <CardContent className="grid gap-4 md:max-w-lg">
        <Field label="Nama">
          <Input readOnly value={shown(user?.name)} />
        </Field>
        <Field label="Email">
          <Input readOnly value={shown(user?.email)} />
        </Field>
        <Field label="Nomor Telepon">
          <Input readOnly value={PHONE_EXAMPLE} />
        </Field>
      </CardContent>
    </Card>
  );
}
