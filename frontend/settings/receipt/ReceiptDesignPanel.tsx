import { useOrganization } from "../../core/organization/OrganizationProvider";
import { Card, CardContent, CardDescription, CardHeader } from "../../core/ui/Card";
import { DesignForm } from "./DesignForm";
import { ReceiptPreview } from "./ReceiptPreview";
import { useReceiptDesignEditor, type DesignStore } from "./useReceiptDesignEditor";

/** The store's receipt design editor with its live preview. */
export function ReceiptDesignPanel() {
  const { currentOrganization, refreshOrganizations } = useOrganization();
  if (!currentOrganization) {
    return <p className="text-sm text-muted-foreground">Pilih toko untuk mengatur desain struk.</p>;
  }
  return <ReceiptDesignEditor store={currentOrganization} refresh={refreshOrganizations} />;
}

interface ReceiptDesignEditorProps {
  store: DesignStore;
  refresh: (wantedId?: string) => Promise<void>;
}

function ReceiptDesignEditor({ store, refresh }: ReceiptDesignEditorProps) {
  const editor = useReceiptDesignEditor(store, refresh);
  const { state } = editor;

  return (
    <Card>
      <section aria-label="Editor desain struk">
        <CardHeader>
          <h2 className="text-lg font-bold leading-tight">Desain Struk</h2>
          <CardDescription>
            {`Sesuaikan struk untuk ${store.name}. Berlaku untuk cetak dari Kasir dan Transaksi.`}
          </CardDescription>
        </CardHeader>
        <CardContent className="grid grid-cols-1 gap-6 lg:grid-cols-[minmax(0,1fr)_minmax(0,340px)]">
          <div className="flex min-w-0 flex-col gap-4">
            <DesignForm
              state={state}
              onEdit={editor.edit}
              onChooseLogo={(file) => void editor.chooseLogo(file)}
              onReset={editor.reset}
              onSave={() => void editor.save()}
              onPrintSample={() => void editor.printSample()}
            />
            {state.error ? (
              <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
                {state.error}
              </p>
            ) : null}
            {state.success ? (
              <p role="status" className="rounded-md bg-primary/10 px-3 py-2 text-sm">
                {state.success}
              </p>
            ) : null}
          </div>
          <ReceiptPreview storeName={store.name} design={state.working} />
        </CardContent>
      </section>
    </Card>
  );
}
