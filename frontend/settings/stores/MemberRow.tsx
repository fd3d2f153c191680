import { Pencil, Trash2 } from "lucide-react";
import { useState } from "react";
import type { MemberRole, OrganizationMember } from "../../core/api/organizations";
import { Avatar } from "../../core/ui/Avatar";
import { Badge } from "../../core/ui/Badge";
import { Button } from "../../core/ui/Button";
import { Select } from "../../core/ui/Select";
import { ROLE_OPTIONS } from "./AddMemberDialog";

interface MemberRowProps {
  member: OrganizationMember;
  editing: boolean;
  onEdit: () => void;
  onCancel: () => void;
  onSaveRole: (role: MemberRole) => void;
  onRemove: () => void;
}

/** One member with the role as stored; the editor offers "Admin" and "User". */
export function MemberRow({
  member,
  editing,
  onEdit,
  onCancel,
  onSaveRole,
  onRemove,
}: MemberRowProps) {
  const [role, setRole] = useState<MemberRole>(member.role);
  const name = member.user.name || member.user.email;
  return (
    <li
      className="flex flex-wrap items-center gap-3 rounded-lg border p-3"
      data-testid="member-row"
    >
      {member.user.image ? <Avatar user={member.user} className="size-9" /> : null}
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{name}</span>
        <span className="block truncate text-xs text-muted-foreground">{member.user.email}</span>
      </span>
      {editing ? (
        <span className="flex items-center gap-2">
          <Select
            aria-label="Peran"
            value={role}
            onValueChange={(value) => setRole(value as MemberRole)}
            options={ROLE_OPTIONS}
            className="w-28"
          />
          <Button size="sm" onClick={() => onSaveRole(role)}>
            Simpan
          </Button>
          <Button size="sm" variant="outline" onClick={onCancel}>
            Batal
          </Button>
        </span>
      ) : (
        <>
          <Badge tone={member.role === "admin" ? "primary" : "neutral"}>{member.role}</Badge>
          <Button
            variant="ghost"
            size="icon-sm"
            aria-label={`Ubah peran ${name}`}
            onClick={() => {
              setRole(member.role);
              onEdit();
            }}
          >
            <Pencil aria-hidden="true" />
          </Button>
          <Button
            variant="ghost"
            size="icon-sm"
            className="text-danger"
            aria-label={`Hapus ${name}`}
            onClick={onRemove}
          >
            <Trash2 aria-hidden="true" />
          </Button>
        </>
      )}
    </li>
  );
}
