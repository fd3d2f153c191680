import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:https";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const FAKE_PROVIDER_KEY = "sk-uji-benar-123";
const ANSWER = [
  "Omzet toko ",
  "naik minggu ini.",
  "\n[[grafik:",
  "sales_trend]]\n",
  "Pertahankan stok kopi.",
];
const SALE_DRAFT = {
  kind: "sale",
  values: {
    date: "2026-03-05",
    payment_method: "cash",
    discount_amount: 0,
    source_total: 30000,
    items: [{ name: "Kopi susu", product_id: null, quantity: 2.5 }],
  },
};
const EXPENSE_DRAFT = {
  kind: "expense",
  values: {
    description: "Beli gula",
    amount: 40000,
    date: "2026-03-05",
    category: "",
    payment_method: "cash",
  },
};
/** The answer under "/drafts/": it proposes a sale and an expense, each still to be corrected. */
const DRAFTS_ANSWER = [
  "Saya membaca struknya.\n",
  `[[draf]]${JSON.stringify(SALE_DRAFT)}[[/draf]]\n`,
  `[[draf]]${JSON.stringify(EXPENSE_DRAFT)}[[/draf]]\n`,
  "Periksa draf sebelum disimpan.",
];

export interface FakeAiProvider {
  /** "127.0.0.1:<port>", the one address the service may reach in tests. */
  address: string;
  baseUrl: string;
  /** A base URL whose answer proposes records. */
  draftsBaseUrl: string;
  certificate: string;
  stop(): Promise<void>;
}

/**
 * An OpenAI-format provider on loopback over HTTPS with a certificate made for this run. It
 * streams a fixed answer slowly enough for the phases and the growing text to be seen.
 */
export async function startFakeAiProvider(): Promise<FakeAiProvider> {
  const dir = mkdtempSync(join(tmpdir(), "tavelo-fake-ai-"));
  const certificate = join(dir, "cert.pem");
  const key = join(dir, "key.pem");
  execFileSync(
    "openssl",
    [
      "req",
      "-x509",
      "-newkey",
      "ec",
      "-pkeyopt",
      "ec_paramgen_curve:prime256v1",
      "-nodes",
      "-days",
      "1",
      "-subj",
      "/CN=127.0.0.1",
      "-addext",
      "subjectAltName=IP:127.0.0.1",
      "-keyout",
      key,
      "-out",
      certificate,
    ],
    { stdio: "ignore" },
  );
  const server: Server = createServer(
    { key: readFileSync(key), cert: readFileSync(certificate) },
    (req, res) => {
      req.resume();
      if (req.headers.authorization !== `Bearer ${FAKE_PROVIDER_KEY}`) {
        res.writeHead(401, { "content-type": "application/json" });
        res.end(JSON.stringify({ error: { type: "authentication_error" } }));
        return;
      }
      res.writeHead(200, { "content-type": "text/event-stream" });
      const answer = req.url?.startsWith("/drafts/") ? DRAFTS_ANSWER : ANSWER;
      let sent = 0;
      const timer = setInterval(() => {
        if (sent === answer.length) {
          clearInterval(timer);
          res.end("data: [DONE]\n\n");
          return;
        }
        const delta = { choices: [{ index: 0, delta: { content: answer[sent] } }] };
        res.write(`data: ${JSON.stringify(delta)}\n\n`);
        sent += 1;
      }, 400);
      res.on("close", () => clearInterval(timer));
    },
  );
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    address: `127.0.0.1:${port}`,
    baseUrl: `https://127.0.0.1:${port}/v1`,
    draftsBaseUrl: `https://127.0.0.1:${port}/drafts/v1`,
    certificate,
    stop: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => {
          rmSync(dir, { recursive: true, force: true });
          resolve();
        });
      }),
  };
}
