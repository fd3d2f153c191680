import { Pencil, Plus, Trash2 } from "lucide-react";
import type { OrganizationRecord } from "../../core/api/organizations";
import { StoreLogo } from "../../core/organization/StoreLogo";
import { storeDescription } from "../../core/organization/storeMetadata";
import { Button } from "../../core/ui/Button";
import { cn } from "../../core/ui/cn";

interface StoreListProps {
  stores: OrganizationRecord[];
  loading: boolean;
  selectedId: string | null;
  onSelect: (id: string) => void;
  onAdd: () => void;
  onEdit: (store: OrganizationRecord) => void;
  onDelete: (store: OrganizationRecord) => void;
}

/** The left pane: one card per store, with its edit and delete buttons. */
export function StoreList(props: StoreListProps) {
  const { stores, loading, selectedId, onSelect, onAdd, onEdit, onDelete } = props;
  let body;
  if (loading && stores.length === 0) {
    body = <p className="text-sm text-muted-foreground">Memuat...</p>;
  } else if (stores.length === 0) {
    body = <p className="text-sm text-muted-foreground">Tidak ada toko</p>;
  } else {
    body = (
      <ul className="space-y-2">
        {stores.map((store) => {
          const description = storeDescription(store.metadata);
          return (
            <li
              key={store.id}
              data-testid="store-card"
              className={cn(
                "flex items-start gap-3 rounded-lg border p-3 transition-colors",
                store.id === selectedId ? "border-primary bg-accent" : "hover:bg-muted/60",
              )}
            >
              <button
                type="button"
                className="flex min-w-0 flex-1 items-start gap-3 text-left"
                aria-pressed={store.id === selectedId}
                onClick={() => onSelect(store.id)}
              >
                <StoreLogo logo={store.logo} className="size-12" />
                <span className="min-w-0">
                  <span className="block truncate font-semibold">{store.name}</span>
                  <span className="block truncate text-xs text-muted-foreground">{store.slug}</span>
                  {description ? (
                    <span className="mt-1 block truncate text-xs">{description}</span>
                  ) : null}
                </span>
              </button>
              <Button
                variant="ghost"
                size="icon-sm"
                aria-label={`Edit ${store.name}`}
                onClick={() => onEdit(store)}
              >
                <Pencil aria-hidden="true" />
              </Button>
              <Button
                variant="ghost"
                size="icon-sm"
                className="text-danger"
                aria-label={`Hapus ${store.name}`}
                onClick={() => onDelete(store)}
              >
                <Trash2 aria-hidden="true" />
              </Button>
            </li>
          );
        })}
      </ul>
    );
  }
  return (
    <section aria-label="Daftar toko" className="space-y-3">
      <div className="flex items-center justify-between gap-2">
        <h3 className="text-lg font-bold">Toko</h3>
        <Button size="sm" onClick={onAdd}>
          <Plus aria-hidden="true" />
          Tambah Toko
        </Button>
      </div>
      {body}
    </section>
  );
}
