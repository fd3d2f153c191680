import { Download } from "lucide-react";
import type { ReactNode } from "react";
import { Card, CardContent, CardHeader, CardTitle } from "../../core/ui/Card";
import { outsideAppAddresses } from "./outsideAppAddresses";
import { CHATGPT, type OutsideApp } from "./outsideApps";

interface InstallGuideProps {
  app: OutsideApp;
  serverUrl: string;
  onOpenPage: (url: string) => void;
}

function Code({ children }: { children: ReactNode }) {
  return <code className="break-all rounded bg-muted px-1.5 py-0.5 text-xs">{children}</code>;
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <details className="rounded-md border px-3 py-2">
      <summary className="cursor-pointer text-sm font-semibold">{title}</summary>
      <div className="mt-2 flex flex-col gap-2 text-sm text-muted-foreground">{children}</div>
    </details>
  );
}

function ChatGptGuide({ serverUrl, onOpenPage }: Omit<InstallGuideProps, "app">) {
  const guide = outsideAppAddresses().chatGptGuide;
  return (
    <div className="flex flex-col gap-4 text-sm">
      <h4 className="font-bold">Buat plugin untuk akun Anda</h4>
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1">
        <dt className="font-semibold">Nama</dt>
        <dd>Tavelo</dd>
        <dt className="font-semibold">Deskripsi</dt>
        <dd>Tanyakan penjualan, produk, dan stok toko Tavelo.</dd>
        <dt className="font-semibold">Authentication</dt>
        <dd>OAuth</dd>
        <dt className="font-semibold">Logo</dt>
        <dd className="flex items-center gap-2">
          <img src="/tavelo-icon.svg" alt="" className="size-6" />
          <a
            href="/tavelo-icon.svg"
            download="tavelo-logo.svg"
            className="inline-flex items-center gap-1 font-semibold text-primary hover:underline"
          >
            <Download className="size-4" aria-hidden="true" />
            tavelo-logo.svg
          </a>
        </dd>
      </dl>
      <ol className="flex list-decimal flex-col gap-2 pl-5">
        <li>Buka ChatGPT dan masuk ke Plugins.</li>
        <li>
          Pilih + → Add custom MCP server, isi URL server <Code>{serverUrl}</Code>, lalu pilih
          OAuth.
        </li>
        <li>
          Pilih dynamic client registration, biarkan client ID dan client secret kosong, lalu Create
          as a plugin.
        </li>
        <li>Klik Connect, masuk dengan akun Tavelo Anda, dan pilih toko yang ingin dihubungkan.</li>
        <li>Pasang plugin Tavelo, lalu ajukan pertanyaan tentang toko Anda.</li>
      </ol>
      <a
        href={guide}
        target="_blank"
        rel="noopener noreferrer"
        className="font-semibold text-primary hover:underline"
        onClick={(event) => {
          event.preventDefault();
          onOpenPage(guide);
        }}
      >
        Panduan resmi ChatGPT
      </a>
      <Section title="Plugin sudah terpasang">
        <p>
          Buka pengaturan plugin Tavelo di ChatGPT, pilih Connect atau Hubungkan ulang, lalu masuk
          dan pilih toko kembali.
        </p>
      </Section>
      <Section title="Jalur developer mode">
        <p>
          Di akun yang masih memakai developer mode, aktifkan Developer mode di Settings → Apps &
          Connectors → Advanced, lalu buat connector baru dengan URL server di atas dan OAuth.
        </p>
      </Section>
      <Section title="Tambahkan langsung di Codex">
        <p>Jalankan dua perintah ini di terminal, lalu masuk ke Tavelo saat browser terbuka:</p>
        <Code>codex mcp add tavelo --url {serverUrl}</Code>
        <Code>codex mcp login tavelo</Code>
      </Section>
    </div>
  );
}

export function InstallGuide({ app, serverUrl, onOpenPage }: InstallGuideProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>Panduan pemasangan</CardTitle>
      </CardHeader>
      <CardContent>
        {app === CHATGPT ? (
          <ChatGptGuide serverUrl={serverUrl} onOpenPage={onOpenPage} />
        ) : (
          <p className="text-sm">
            Setelah membuka {app}, selesaikan pemasangan dan login dengan akun Tavelo Anda. Pilih
            toko yang ingin dihubungkan saat diminta.
          </p>
        )}
      </CardContent>
    </Card>
  );
}
