import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import {
  UnauthorizedError,
  type OAuthClientProvider,
} from "@modelcontextprotocol/sdk/client/auth.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import type {
  OAuthClientInformationMixed,
  OAuthClientMetadata,
  OAuthTokens,
} from "@modelcontextprotocol/sdk/shared/auth.js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { newAccount } from "./support/accounts";
import { startService, type RunningService } from "./support/service";

// An outside AI application driven by the official MCP client: it registers, sends the browser
// to the approval page, gets its tokens once the administrator approves, reads and writes the
// store, refreshes its token and is refused at once after the administrator disconnects it.

const REDIRECT = "http://127.0.0.1:9/oauth/callback";

/** The application's own storage of its registration, PKCE verifier and tokens. */
class MemoryProvider implements OAuthClientProvider {
  client?: OAuthClientInformationMixed;
  saved?: OAuthTokens;
  verifier = "";
  authorizationUrl?: URL;
  readonly redirectUrl = REDIRECT;
  readonly clientMetadata: OAuthClientMetadata = {
    client_name: "Claude",
    redirect_uris: [REDIRECT],
    grant_types: ["authorization_code", "refresh_token"],
    response_types: ["code"],
    token_endpoint_auth_method: "none",
  };
  state() {
    return "keadaan-e2e";
  }
  clientInformation() {
    return this.client;
  }
  saveClientInformation(info: OAuthClientInformationMixed) {
    this.client = info;
  }
  tokens() {
    return this.saved;
  }
  saveTokens(tokens: OAuthTokens) {
    this.saved = tokens;
  }
  redirectToAuthorization(url: URL) {
    this.authorizationUrl = url;
  }
  saveCodeVerifier(verifier: string) {
    this.verifier = verifier;
  }
  codeVerifier() {
    return this.verifier;
  }
  invalidateCredentials(scope: "all" | "client" | "tokens" | "verifier" | "discovery") {
    if (scope === "all" || scope === "tokens") this.saved = undefined;
  }
}

interface Admin {
  token: string;
  storeId: string;
}

async function json<T>(response: Response, what: string): Promise<T> {
  if (!response.ok) throw new Error(`${what}: ${response.status} ${await response.text()}`);
  return (await response.json()) as T;
}

async function adminWithStore(service: RunningService, storeName: string): Promise<Admin> {
  const account = newAccount("mcp");
  const signedUp = await json<{ token: string }>(
    await fetch(`${service.apiOrigin}/auth/sign-up/email`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ ...account, name: "Pemilik" }),
    }),
    "sign up",
  );
  const store = await json<{ id: string }>(
    await fetch(`${service.apiOrigin}/organizations`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${signedUp.token}` },
      body: JSON.stringify({ name: storeName }),
    }),
    "create store",
  );
  return { token: signedUp.token, storeId: store.id };
}

function asAdmin(service: RunningService, admin: Admin, path: string, init: RequestInit = {}) {
  return fetch(`${service.apiOrigin}${path}`, {
    ...init,
    headers: {
      "Content-Type": "application/json",
      Authorization: `Bearer ${admin.token}`,
      "X-Tavelo-Organization": admin.storeId,
    },
  });
}

function toolJson(result: Awaited<ReturnType<Client["callTool"]>>): Record<string, unknown> {
  expect(result.isError ?? false).toBe(false);
  return result.structuredContent as Record<string, unknown>;
}

describe("MCP server with the official MCP client", () => {
  let service: RunningService;

  beforeAll(async () => {
    service = await startService();
  });
  afterAll(async () => {
    await service?.stop();
  });

  it("connects after approval, reads and writes one store, refreshes and is cut off", async () => {
    const admin = await adminWithStore(service, "Warung Kopi Senja");
    const other = await adminWithStore(service, "Toko Sebelah");
    await json(
      await asAdmin(service, admin, "/products", {
        method: "POST",
        body: JSON.stringify({ name: "Kopi Tubruk", price: 8000, cogs: 3000, stock: 40 }),
      }),
      "product",
    );
    await json(
      await asAdmin(service, other, "/products", {
        method: "POST",
        body: JSON.stringify({ name: "Barang Toko Lain", price: 1000, stock: 1 }),
      }),
      "other product",
    );

    const mcpUrl = new URL(`${service.apiOrigin}/mcp`);
    const provider = new MemoryProvider();
    const first = new StreamableHTTPClientTransport(mcpUrl, { authProvider: provider });
    await expect(
      new Client({ name: "tavelo-e2e", version: "1.0.0" }).connect(first),
    ).rejects.toBeInstanceOf(UnauthorizedError);
    expect(provider.client?.client_id).toBeTruthy();

    // The authorization endpoint hands the browser to the client's approval page with a ticket.
    const authorizationUrl = provider.authorizationUrl;
    if (!authorizationUrl) throw new Error("no authorization URL");
    expect(authorizationUrl.searchParams.get("code_challenge_method")).toBe("S256");
    const toPage = await fetch(authorizationUrl, { redirect: "manual" });
    expect(toPage.status).toBe(302);
    const page = new URL(toPage.headers.get("location") ?? "");
    expect(`${page.origin}${page.pathname}`).toBe(`${service.webOrigin}/ai-connect/authorize`);
    const ticket = page.searchParams.get("ticket") ?? "";

    const decided = await json<{ redirect: string }>(
      await asAdmin(service, admin, "/oauth/approve", {
        method: "POST",
        body: JSON.stringify({ ticket, organization_id: admin.storeId, approved: true }),
      }),
      "approve",
    );
    const back = new URL(decided.redirect);
    expect(`${back.origin}${back.pathname}`).toBe(REDIRECT);
    expect(back.searchParams.get("state")).toBe("keadaan-e2e");
    await first.finishAuth(back.searchParams.get("code") ?? "");
    expect(provider.saved?.scope).toBe("tavelo:read tavelo:write");

    const client = new Client({ name: "tavelo-e2e", version: "1.0.0" });
    await client.connect(new StreamableHTTPClientTransport(mcpUrl, { authProvider: provider }));
    const { tools } = await client.listTools();
    expect(tools.map((tool) => tool.name)).toEqual([
      "list_products",
      "list_sales",
      "list_expenses",
      "store_summary",
      "create_product",
      "adjust_stock",
      "create_expense",
      "record_sale",
    ]);

    const products = toolJson(await client.callTool({ name: "list_products", arguments: {} }));
    const rows = products.data as { id: number; name: string; stock: number }[];
    expect(rows.map((row) => [row.name, row.stock])).toEqual([["Kopi Tubruk", 40]]);

    const sale = toolJson(
      await client.callTool({
        name: "record_sale",
        arguments: {
          items: [{ product_id: rows[0]?.id, quantity: 3 }],
          payment_method: "qris",
          idempotency_key: "e2e-mcp-sale",
        },
      }),
    );
    expect(sale.total_amount).toBe(24000);
    const summary = toolJson(await client.callTool({ name: "store_summary", arguments: {} }));
    expect(summary.total_revenue).toBe(24000);
    expect(summary.total_profit).toBe(15000);

    // An expired or lost access token is renewed with the refresh token, which rotates.
    const firstRefresh = provider.saved?.refresh_token;
    const issued = provider.saved;
    if (!issued) throw new Error("no tokens");
    provider.saved = { ...issued, access_token: "kedaluwarsa" };
    const afterRefresh = toolJson(await client.callTool({ name: "list_products", arguments: {} }));
    expect((afterRefresh.data as { stock: number }[])[0]?.stock).toBe(37);
    expect(provider.saved?.refresh_token).toBeTruthy();
    expect(provider.saved?.refresh_token).not.toBe(firstRefresh);

    const connections = await json<
      { id: string; name: string; organization_name: string; last_used_at: string | null }[]
    >(
      await asAdmin(service, admin, `/ai-connect/connections?organization_id=${admin.storeId}`),
      "connections",
    );
    expect(connections.map((c) => [c.name, c.organization_name])).toEqual([
      ["Claude", "Warung Kopi Senja"],
    ]);
    expect(connections[0]?.last_used_at).toBeTruthy();
    const activity = await json<{ client_name: string; tool: string }[]>(
      await asAdmin(service, admin, `/ai-connect/activity?organization_id=${admin.storeId}`),
      "activity",
    );
    expect(activity.map((entry) => entry.tool)).toEqual([
      "list_products",
      "store_summary",
      "record_sale",
      "list_products",
    ]);

    const cut = await asAdmin(
      service,
      admin,
      `/ai-connect/connections/${connections[0]?.id ?? ""}?organization_id=${admin.storeId}`,
      { method: "DELETE" },
    );
    expect(cut.status).toBe(200);
    provider.authorizationUrl = undefined;
    await expect(client.callTool({ name: "list_products", arguments: {} })).rejects.toBeInstanceOf(
      UnauthorizedError,
    );
    // The refresh token died with the connection, so the client had to ask for a new approval.
    expect(provider.authorizationUrl).toBeDefined();
    await client.close();
  });
});
