// The host's environment for one test file: XDG directories of its own under the file's
// temporary folder, so web view storage, the OAuth state file and URL handlers never leak
// between files, plus the file's own host settings (print agent port, device directory, ...).
import path from 'node:path';

export function hostEnvironment(temp, settings = {}) {
  return {
    ...process.env,
    XDG_DATA_HOME: path.join(temp, 'data'),
    XDG_CACHE_HOME: path.join(temp, 'cache'),
    XDG_CONFIG_HOME: path.join(temp, 'config'),
    ...settings,
  };
}
