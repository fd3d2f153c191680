// The real service on the fixed ports the host and the web edition are built against, and the
// few REST calls a test needs to set up an account and a store as another device would.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import readline from 'node:readline';

export const apiOrigin = 'http://127.0.0.1:8780';
export const webOrigin = 'http://127.0.0.1:8781';

/**
 * Starts the service with the given data directory, serving the web edition from webRoot if
 * given; devSignIn turns on the development stand-in for Google's sign-in page.
 */
export async function startService({ dataDir, webRoot, devSignIn = false }) {
  const webRootArgs = webRoot ? ['--web-root', webRoot] : [];
  const devArgs = devSignIn ? ['--dev-sign-in'] : [];
  const child = spawn(
    process.env.TAVELO_SERVICE_BIN,
    ['--data-dir', dataDir, ...webRootArgs, ...devArgs, '--api-port', '8780', '--web-port', '8781'],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const exited = once(child, 'exit').then(([code]) => {
    throw new Error(`service exited with ${code}`);
  });
  const [line] = await Promise.race([once(readline.createInterface({ input: child.stdout }), 'line'), exited]);
  if (!line.startsWith('tavelo-service listening')) throw new Error(`unexpected service output: ${line}`);
  return {
    // Waits for the exit, so the fixed ports are free again for the next test file.
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const gone = once(child, 'exit');
      child.kill('SIGTERM');
      await gone;
    },
  };
}

/** One REST call; resolves with the status and the parsed body whatever the status. */
async function send(method, route, { token, store, body } = {}) {
  const headers = { Accept: 'application/json' };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (token) headers.Authorization = `Bearer ${token}`;
  if (store) headers['X-Tavelo-Organization'] = store;
  const response = await fetch(apiOrigin + route, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(30000),
  });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : null, text };
}

async function call(method, route, options) {
  const { status, body, text } = await send(method, route, options);
  if (status < 200 || status > 299) throw new Error(`${method} ${route}: ${status} ${text}`);
  return body;
}

/**
 * A new account with one store of its own; `api` calls the REST service as its owner and fails
 * on a failure status, `send` answers with the status and body of any outcome.
 */
export async function ownerWithStore({ email, password, storeName }) {
  const { token } = await call('POST', '/auth/sign-up/email', {
    body: { email, password, name: email.split('@')[0] },
  });
  const store = await call('POST', '/organizations', { token, body: { name: storeName } });
  await call('PATCH', '/organizations/active', { token, body: { organizationId: store.id } });
  return {
    storeId: store.id,
    api: (method, route, body) => call(method, route, { token, store: store.id, body }),
    send: (method, route, body) => send(method, route, { token, store: store.id, body }),
  };
}
