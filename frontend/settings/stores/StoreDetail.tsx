import { ArrowLeft, Plus } from "lucide-react";
import { useState } from "react";
import {
  removeOrganizationMember,
  updateOrganizationMember,
  type MemberRole,
  type OrganizationRecord,
} from "../../core/api/organizations";
import { StoreLogo } from "../../core/organization/StoreLogo";
import { storeDescription } from "../../core/organization/storeMetadata";
import { Button } from "../../core/ui/Button";
import { cn } from "../../core/ui/cn";
import { AddMemberDialog } from "./AddMemberDialog";
import { MemberRow } from "./MemberRow";
import { useStoreMembers } from "./useStoreMembers";

interface StoreDetailProps {
  store: OrganizationRecord;
  wide: boolean;
  onBack: () => void;
}

/** The right pane: the store's header and its members. */
export function StoreDetail({ store, wide, onBack }: StoreDetailProps) {
  const { members, loading, reload } = useStoreMembers(store.id);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const description = storeDescription(store.metadata);

  const saveRole = async (memberId: string, role: MemberRole) => {
    try {
      await updateOrganizationMember(store.id, memberId, { role });
      setEditingId(null);
      await reload();
    } catch {
      // The editor stays open; the service refuses, for example, demoting the last admin.
    }
  };

  const remove = async (memberId: string) => {
    if (!window.confirm("Apakah Anda yakin ingin menghapus anggota ini?")) return;
    try {
      await removeOrganizationMember(store.id, memberId);
      await reload();
    } catch {
      // The list stays as it was.
    }
  };

  return (
    <section aria-label="Detail toko" className="space-y-4">
      {!wide ? (
        <nav aria-label="Navigasi toko" className="flex items-center gap-2">
          <Button variant="ghost" size="sm" onClick={onBack}>
            <ArrowLeft aria-hidden="true" />
            Toko
          </Button>
          <span className="truncate font-semibold">{store.name || "Toko"}</span>
        </nav>
      ) : null}
      <div className="flex items-start gap-4">
        <StoreLogo logo={store.logo} className="size-16" />
        <div className="min-w-0">
          <h3 className="text-xl font-bold">{store.name}</h3>
          <p className="font-mono text-xs text-muted-foreground">{store.slug}</p>
          {description ? (
            <p className={cn("mt-1 whitespace-pre-line text-sm", !wide && "line-clamp-6")}>
              {description}
            </p>
          ) : null}
        </div>
      </div>
      <div className="flex items-center justify-between gap-2">
        <h4 className="font-bold">Anggota</h4>
        <Button size="sm" onClick={() => setAdding(true)}>
          <Plus aria-hidden="true" />
          Tambah Anggota
        </Button>
      </div>
      {loading && members.length === 0 ? (
        <p className="text-sm text-muted-foreground">Memuat anggota...</p>
      ) : members.length === 0 ? (
        <p className="text-sm text-muted-foreground">Tidak ada anggota</p>
      ) : (
        <ul className="space-y-2">
          {members.map((member) => (
            <MemberRow
              key={member.id}
              member={member}
              editing={editingId === member.id}
              onEdit={() => setEditingId(member.id)}
              onCancel={() => setEditingId(null)}
              onSaveRole={(role) => void saveRole(member.id, role)}
              onRemove={() => void remove(member.id)}
            />
          ))}
        </ul>
      )}
      {adding ? (
        <AddMemberDialog
          open
          storeId={store.id}
          onClose={() => setAdding(false)}
          onAdded={() => void reload()}
        />
      ) : null}
    </section>
  );
}
