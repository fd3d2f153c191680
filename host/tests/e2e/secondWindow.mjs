// The client's own endpoint operations, run in the host's page as a second window of the client
// would run them: its own copy of the modules, the same device storage, session and offline
// routing. Used for changes whose screens do not exist yet. Bundled once per run with the
// esbuild that frontend/ already carries.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const frontend = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../frontend');
const GLOBAL = '__taveloSecondWindow';

const ENTRY = `
import { createDiscount } from './core/api/discounts';
import { createExpense } from './core/api/expenses';
import { fetchProductsPage } from './core/api/products';
import { installOfflineLayer } from './core/offline/installOfflineLayer';
import { refreshNativeSession } from './core/session/nativeSession';

const operations = { createDiscount, createExpense, fetchProductsPage };

export async function run(name, input) {
  installOfflineLayer();
  await refreshNativeSession();
  return operations[name](input);
}
`;

export async function loadSecondWindow() {
  const esbuild = createRequire(path.join(frontend, 'package.json'))('esbuild');
  const built = await esbuild.build({
    stdin: { contents: ENTRY, resolveDir: frontend, loader: 'ts', sourcefile: 'second-window.ts' },
    bundle: true,
    write: false,
    platform: 'browser',
    format: 'iife',
    globalName: GLOBAL,
    // The host's build uses the default endpoints, so does this copy.
    define: { 'import.meta.env': '{}' },
    logLevel: 'error',
  });
  const code = built.outputFiles[0].text;
  return {
    /** Runs the named operation with its input in the driver's page; resolves with its answer. */
    run(driver, name, input) {
      return driver.run(`${code}\nreturn await ${GLOBAL}.run(args[0], args[1]);`, name, input);
    },
  };
}
