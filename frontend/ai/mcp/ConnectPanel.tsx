import { Check, Copy, ExternalLink } from "lucide-react";
import { Button } from "../../core/ui/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../core/ui/Card";
import { Input } from "../../core/ui/Input";
import { Label } from "../../core/ui/Label";
import { cn } from "../../core/ui/cn";
import {
  OUTSIDE_APPS,
  INSTRUCTIONS,
  connectLabel,
  shortName,
  type OutsideApp,
} from "./outsideApps";

interface ConnectPanelProps {
  app: OutsideApp;
  onChooseApp: (app: OutsideApp) => void;
  storeName: string;
  serverUrl: string;
  launchHref: string;
  canConnect: boolean;
  onConnect: () => void;
  launchError: string | null;
  notes: readonly string[];
  copied: boolean;
  copyError: string | null;
  onCopy: () => void;
}

export function ConnectPanel(props: ConnectPanelProps) {
  const { app, canConnect, onConnect } = props;
  return (
    <Card>
      <CardHeader>
        <CardTitle>Pilih aplikasi</CardTitle>
        <div role="radiogroup" aria-label="Pilih aplikasi" className="flex flex-wrap gap-2 pt-1">
          {OUTSIDE_APPS.map((option) => (
            <button
              key={option}
              type="button"
              role="radio"
              aria-checked={option === app}
              onClick={() => props.onChooseApp(option)}
              className={cn(
                "rounded-md border px-3 py-1.5 text-sm font-semibold",
                option === app ? "border-primary bg-primary/10 text-primary" : "hover:bg-muted",
              )}
            >
              {option}
            </button>
          ))}
        </div>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="flex flex-col gap-1">
          <h4 className="font-bold">Hubungkan ke {app}</h4>
          <CardDescription>{INSTRUCTIONS[app]}</CardDescription>
          <p className="text-sm">Toko: {props.storeName}. Pilih toko ini saat mengizinkan akses.</p>
        </div>
        <div className="flex flex-col gap-2">
          <Button className="self-start" disabled={!canConnect} onClick={onConnect}>
            <ExternalLink aria-hidden="true" />
            {connectLabel(app)}
          </Button>
          <p className="text-xs text-muted-foreground">
            Jika aplikasi tidak terbuka,{" "}
            <a
              href={props.launchHref}
              target="_blank"
              rel="noopener noreferrer"
              className="font-semibold text-primary underline-offset-4 hover:underline"
              onClick={(event) => {
                event.preventDefault();
                if (canConnect) onConnect();
              }}
            >
              buka {shortName(app)} lewat tautan ini
            </a>
            . URL server tetap dapat disalin secara manual di bawah.
          </p>
          {props.launchError ? (
            <p role="alert" className="text-sm text-danger">
              {props.launchError}
            </p>
          ) : null}
          {props.notes.map((note) => (
            <p key={note} role="status" className="rounded-md bg-muted px-3 py-2 text-sm">
              {note}
            </p>
          ))}
        </div>
        <div className="flex flex-col gap-2">
          <Label htmlFor="mcp-server-url">URL server MCP</Label>
          <div className="flex gap-2">
            <Input
              id="mcp-server-url"
              readOnly
              value={props.serverUrl}
              onFocus={(event) => event.currentTarget.select()}
            />
            <Button variant="outline" onClick={props.onCopy}>
              {props.copied ? <Check aria-hidden="true" /> : <Copy aria-hidden="true" />}
              {props.copied ? "Tersalin" : "Salin URL MCP"}
            </Button>
          </div>
          {props.copyError ? (
            <p role="alert" className="text-sm text-danger">
              {props.copyError}
            </p>
          ) : null}
        </div>
      </CardContent>
    </Card>
  );
}
