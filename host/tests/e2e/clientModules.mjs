// The client's own receipt builder and sample sale, its ESC/POS decoder and the browser launcher of the web
// edition's end to end tests, for these plain-node tests. They are TypeScript inside frontend/,
// so they are bundled once per run with the esbuild that frontend/ already carries (Vite's
// own): no second decoder to drift from the first, and no new package such as a TypeScript
// loader. playwright-core stays outside the bundle and is loaded from frontend's packages.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const frontend = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../frontend');
const requireFromFrontend = createRequire(path.join(frontend, 'package.json'));

const ENTRY = `
export { decodeEscPos } from './printing/testing/escposDecoder';
export { buildReceipt, buildTestPage } from './printing/receipt/buildReceipt';
export { SAMPLE_SALE } from './settings/receipt/sampleSale';
export { launchBrowser } from './e2e/support/browser';
export { signInWithForm, waitUntilSignedIn } from './e2e/support/signInForm';
`;

// The ES module entry of frontend's playwright-core, so the bundle's named imports resolve.
function playwrightEntry() {
  const manifest = requireFromFrontend.resolve('playwright-core/package.json');
  return pathToFileURL(path.join(path.dirname(manifest), 'index.mjs')).href;
}

export async function loadClientModules() {
  const esbuild = requireFromFrontend('esbuild');
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-client-modules-'));
  const outfile = path.join(outDir, 'client-modules.mjs');
  try {
    await esbuild.build({
      stdin: { contents: ENTRY, resolveDir: frontend, loader: 'ts', sourcefile: 'client-modules.ts' },
      bundle: true,
      platform: 'node',
      format: 'esm',
      outfile,
      logLevel: 'error',
      plugins: [
        {
          name: 'frontend-playwright',
          setup(build) {
            build.onResolve({ filter: /^playwright-core$/ }, () => ({ path: playwrightEntry(), external: true }));
          },
        },
      ],
    });
    return await import(pathToFileURL(outfile).href);
  } finally {
    fs.rmSync(outDir, { recursive: true, force: true });
  }
}
