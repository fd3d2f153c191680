import { createHash, randomBytes } from "node:crypto";

// The part of an outside AI application that talks to the service: it registers itself,
// starts an authorization with PKCE, trades the code for a token and calls MCP tools.
// The browser half (approval) is the test's.

/** Never contacted: the test's browser intercepts every request to it. */
export const CALLBACK = "http://127.0.0.1:9/callback";

export interface OutsideAiApp {
  clientId: string;
  /** The address that starts an authorization in a browser. */
  authorizeUrl(scope: string, state: string): string;
  /** Trades the code from the callback for an access token. */
  token(code: string): Promise<string>;
  /** Calls an MCP tool and returns the HTTP status of the answer. */
  callTool(accessToken: string, tool: string): Promise<number>;
}

const base64url = (bytes: Buffer) => bytes.toString("base64url");

async function postJson(url: string, body: object, headers: Record<string, string> = {}) {
  return fetch(url, {
    method: "POST",
    headers: {
      "content-type": "application/json",
      accept: "application/json, text/event-stream",
      ...headers,
    },
    body: JSON.stringify(body),
  });
}

export async function registerOutsideAiApp(apiOrigin: string, name: string): Promise<OutsideAiApp> {
  const registered = await postJson(`${apiOrigin}/oauth/register`, {
    client_name: name,
    redirect_uris: [CALLBACK],
    grant_types: ["authorization_code", "refresh_token"],
    response_types: ["code"],
    token_endpoint_auth_method: "none",
  });
  if (registered.status !== 201) throw new Error(`register: ${registered.status}`);
  const { client_id: clientId } = (await registered.json()) as { client_id: string };
  const verifier = base64url(randomBytes(32));
  const challenge = base64url(createHash("sha256").update(verifier).digest());
  const resource = `${apiOrigin}/mcp`;
  let rpcId = 0;

  return {
    clientId,
    authorizeUrl(scope, state) {
      const query = new URLSearchParams({
        response_type: "code",
        client_id: clientId,
        redirect_uri: CALLBACK,
        code_challenge: challenge,
        code_challenge_method: "S256",
        scope,
        state,
        resource,
      });
      return `${apiOrigin}/oauth/authorize?${query.toString()}`;
    },
    async token(code) {
      const response = await fetch(`${apiOrigin}/oauth/token`, {
        method: "POST",
        headers: { "content-type": "application/x-www-form-urlencoded" },
        body: new URLSearchParams({
          grant_type: "authorization_code",
          code,
          redirect_uri: CALLBACK,
          client_id: clientId,
          code_verifier: verifier,
          resource,
        }).toString(),
      });
      if (!response.ok) throw new Error(`token: ${response.status} ${await response.text()}`);
      return ((await response.json()) as { access_token: string }).access_token;
    },
    async callTool(accessToken, tool) {
      rpcId += 1;
      const response = await postJson(
        resource,
        { jsonrpc: "2.0", id: rpcId, method: "tools/call", params: { name: tool, arguments: {} } },
        { authorization: `Bearer ${accessToken}` },
      );
      await response.arrayBuffer();
      return response.status;
    },
  };
}
