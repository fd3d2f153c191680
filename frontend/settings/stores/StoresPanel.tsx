import { useEffect, useState } from "react";
import { deleteOrganization, type OrganizationRecord } from "../../core/api/organizations";
import { useWideLayout } from "../../core/shell/useMediaQuery";
import { Card, CardContent } from "../../core/ui/Card";
import { StoreDetail } from "./StoreDetail";
import { StoreDialog } from "./StoreDialog";
import { StoreList } from "./StoreList";
import { useStoreList } from "./useStoreList";

type StoreDialogState =
  { kind: "closed" } | { kind: "add" } | { kind: "edit"; store: OrganizationRecord };

/**
 * The user's stores and the selected store's members. Changes here leave the active store as
 * it is; narrow screens show one pane at a time.
 */
export function StoresPanel() {
  const wide = useWideLayout();
  const { stores, loading, reload } = useStoreList();
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [dialog, setDialog] = useState<StoreDialogState>({ kind: "closed" });
  const selected = stores.find((store) => store.id === selectedId) ?? null;

  const firstId = stores[0]?.id;
  useEffect(() => {
    if (wide && selectedId === null && firstId) setSelectedId(firstId);
  }, [wide, selectedId, firstId]);

  const remove = async (store: OrganizationRecord) => {
    if (!window.confirm("Apakah Anda yakin ingin menghapus toko ini?")) return;
    try {
      await deleteOrganization(store.id);
      if (store.id === selectedId) setSelectedId(null);
      await reload();
    } catch {
      // The service refused; the list stays as it was.
    }
  };

  const list = (
    <StoreList
      stores={stores}
      loading={loading}
      selectedId={selectedId}
      onSelect={setSelectedId}
      onAdd={() => setDialog({ kind: "add" })}
      onEdit={(store) => setDialog({ kind: "edit", store })}
      onDelete={(store) => void remove(store)}
    />
  );
  const detail = selected ? (
    <StoreDetail
      key={selected.id}
      store={selected}
      wide={wide}
      onBack={() => setSelectedId(null)}
    />
  ) : (
    <p className="text-sm text-muted-foreground">Pilih toko untuk melihat anggota</p>
  );

  return (
    <Card>
      <CardContent className="pt-4 sm:pt-5">
        {wide ? (
          <div className="grid gap-6 md:grid-cols-[minmax(0,2fr)_minmax(0,3fr)]">
            {list}
            {detail}
          </div>
        ) : selected ? (
          detail
        ) : (
          list
        )}
      </CardContent>
      {dialog.kind !== "closed" ? (
        <StoreDialog
          open
          store={dialog.kind === "edit" ? dialog.store : null}
          onClose={() => setDialog({ kind: "closed" })}
          onSaved={() => void reload()}
        />
      ) : null}
    </Card>
  );
}
