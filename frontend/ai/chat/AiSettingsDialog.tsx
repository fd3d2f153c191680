import { openOutsidePage } from "../openOutsidePage";
import { Button } from "../../core/ui/Button";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import { useState } from "react";
import {
  AI_PROVIDERS,
  API_FORMAT_LABELS,
  MAX_API_KEY,
  MAX_BASE_URL,
  MAX_MODEL,
  providerByKey,
  type ApiFormat,
  type ProviderSettings,
} from "./providers";

const CUSTOM_MODEL = "__custom__";
const FORMAT_PROVIDER: Record<ApiFormat, string> = {
  openai: "openai",
  anthropic: "anthropic",
  gemini: "gemini",
};

interface Props {
  open: boolean;
  onOpenChange(open: boolean): void;
  settings: ProviderSettings;
  onChange(next: ProviderSettings): void;
  ready: boolean;
  disabled: boolean;
}

/** Provider, format, base URL, model and key; nothing here is ever stored. */
export function AiSettingsDialog({
  open,
  onOpenChange,
  settings,
  onChange,
  ready,
  disabled,
}: Props) {
  const provider = providerByKey(settings.provider);
  const [customModel, setCustomModel] = useState(
    provider.models.length === 0 || !provider.models.includes(settings.model),
  );
  const [linkError, setLinkError] = useState<string | null>(null);

  const chooseProvider = (key: string) => {
    const next = providerByKey(key);
    setCustomModel(next.models.length === 0);
    setLinkError(null);
    onChange({
      provider: next.key,
      format: next.format,
      baseUrl: next.baseUrl,
      model: next.models[0] ?? "",
      apiKey: "",
    });
  };

  const openKeyPage = async () => {
    if (!provider.keyPage) return;
    try {
      await openOutsidePage(provider.keyPage);
    } catch {
      setLinkError("Halaman API key belum dapat dibuka. Buka situs penyedia melalui browser Anda.");
    }
  };

  const modelOptions = [
    ...provider.models.map((m) => ({ value: m, label: m })),
    { value: CUSTOM_MODEL, label: "Model kustom…" },
  ];

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent closeLabel="Tutup" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>Konfigurasi Asisten AI</DialogTitle>
        </DialogHeader>
        <section className="flex flex-col gap-4">
          <div>
            <h3 className="flex items-center gap-2 text-sm font-semibold">
              Gunakan API key Anda
              <span className="rounded bg-muted px-1.5 py-0.5 text-[10px] font-bold">BYOK</span>
            </h3>
            <p className="text-xs text-muted-foreground">
              Pilih penyedia AI dan gunakan kuota dari akun Anda sendiri.
            </p>
          </div>
          <Field label="Penyedia AI">
            <Select
              value={settings.provider}
              onValueChange={chooseProvider}
              options={AI_PROVIDERS.map((p) => ({ value: p.key, label: p.name }))}
              disabled={disabled}
            />
          </Field>
          {settings.provider === "custom" ? (
            <Field label="Format API">
              <Select
                value={settings.format}
                onValueChange={(value) => {
                  const format = value as ApiFormat;
                  onChange({
                    ...settings,
                    format,
                    baseUrl: providerByKey(FORMAT_PROVIDER[format]).baseUrl,
                  });
                }}
                options={(Object.keys(API_FORMAT_LABELS) as ApiFormat[]).map((f) => ({
                  value: f,
                  label: API_FORMAT_LABELS[f],
                }))}
                disabled={disabled}
              />
            </Field>
          ) : null}
          <Field
            label="Base URL"
            hint="Gunakan Base URL HTTPS dari penyedia, termasuk /v1 bila diperlukan. Server Tavelo tidak dapat mengakses localhost atau jaringan privat Anda."
          >
            <Input
              type="url"
              value={settings.baseUrl}
              maxLength={MAX_BASE_URL}
              placeholder="https://api.example.com/v1"
              onChange={(e) => onChange({ ...settings, baseUrl: e.target.value })}
              disabled={disabled}
            />
          </Field>
          <Field
            label="Model"
            hint="Pilihan model adalah saran. Ketersediaan mengikuti akun penyedia; Anda bisa memasukkan ID model lain."
          >
            <Select
              value={customModel ? CUSTOM_MODEL : settings.model}
              onValueChange={(value) => {
                const custom = value === CUSTOM_MODEL;
                setCustomModel(custom);
                onChange({ ...settings, model: custom ? "" : value });
              }}
              options={modelOptions}
              disabled={disabled}
            />
          </Field>
          {customModel ? (
            <Field label="Nama model kustom">
              <Input
                value={settings.model}
                maxLength={MAX_MODEL}
                placeholder="ID model dari penyedia Anda"
                onChange={(e) => onChange({ ...settings, model: e.target.value })}
                disabled={disabled}
              />
            </Field>
          ) : null}
          <Field label={`API key ${provider.name}`} error={linkError ?? undefined}>
            <Input
              type="password"
              autoComplete="off"
              value={settings.apiKey}
              maxLength={MAX_API_KEY}
              placeholder="Tempel API key Anda"
              onChange={(e) => onChange({ ...settings, apiKey: e.target.value })}
              disabled={disabled}
            />
          </Field>
          <div className="flex flex-wrap gap-2">
            {provider.keyPage ? (
              <Button type="button" variant="outline" size="sm" onClick={() => void openKeyPage()}>
                Dapatkan API key
              </Button>
            ) : null}
            {ready ? (
              <Button
                type="button"
                variant="ghost"
                size="sm"
                onClick={() => onChange({ ...settings, apiKey: "" })}
                disabled={disabled}
              >
                Hapus API key
              </Button>
            ) : null}
          </div>
          <div className="flex flex-col gap-2 text-xs text-muted-foreground">
            <p>
              API key hanya digunakan selama halaman ini terbuka dan tidak disimpan oleh Tavelo.
              Riwayat teks dan grafik tersimpan di akun Anda, terpisah per toko.
            </p>
            <p>
              Pertanyaan, percakapan, lampiran pada pesan ini, dan ringkasan data toko dikirim
              melalui server Tavelo ke penyedia AI pilihan Anda. Lampiran chat tidak disimpan oleh
              Tavelo. Biaya mengikuti penggunaan API penyedia.
            </p>
            <p>
              Langganan ChatGPT atau Claude terpisah dari saldo API. Untuk memakai aplikasi tersebut
              langsung, pilih MCP di pojok kanan atas.
            </p>
          </div>
        </section>
        <div className="flex justify-end">
          <Button type="button" onClick={() => onOpenChange(false)}>
            Selesai
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
