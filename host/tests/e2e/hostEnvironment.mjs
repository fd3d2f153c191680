// The host's environment for one test file: XDG directories of its own under the file's
// temporary folder, so web view storage, the OAuth state file and URL handlers never leak
// between files, plus the file's own host settings (print agent port, device directory, ...).
import fs from 'node:fs';
import path from 'node:path';

export function hostEnvironment(temp, settings = {}) {
  return {
    ...process.env,
    XDG_DATA_HOME: path.join(temp, 'data'),
    XDG_CACHE_HOME: path.join(temp, 'cache'),
    XDG_CONFIG_HOME: path.join(temp, 'config'),
    // Printers come only from the test's own device directory, never from a real BlueZ.
    DBUS_SYSTEM_BUS_ADDRESS: `unix:path=${path.join(temp, 'no-system-bus')}`,
    ...settings,
  };
}

// The desktop's default handlers, as GIO and xdg-open find them through the XDG directories of
// hostEnvironment(temp): web, mail and Cursor links go to a script that writes each address it
// gets into opened.txt; with `taveloHost`, tavelo: links start that executable as the
// installed desktop entry would.
export function installUrlHandlers(temp, { taveloHost } = {}) {
  const applications = path.join(temp, 'data', 'applications');
  fs.mkdirSync(applications, { recursive: true });
  fs.mkdirSync(path.join(temp, 'config'), { recursive: true });
  const script = path.join(temp, 'record-url.sh');
  fs.writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${path.join(temp, 'opened.txt')}'\n`, { mode: 0o755 });
  const recorded = ['https', 'http', 'mailto', 'cursor'];
  fs.writeFileSync(
    path.join(applications, 'record-url.desktop'),
    `[Desktop Entry]\nType=Application\nName=Record URL\nExec=${script} %u\n` +
      `MimeType=${recorded.map((s) => `x-scheme-handler/${s};`).join('')}\n`,
  );
  const defaults = recorded.map((s) => `x-scheme-handler/${s}=record-url.desktop`);
  if (taveloHost) {
    const packaged = fs.readFileSync(new URL('../../packaging/studio.orvel.tavelo.desktop', import.meta.url), 'utf8');
    fs.writeFileSync(
      path.join(applications, 'studio.orvel.tavelo.desktop'),
      packaged.replace(/^Exec=tavelo_desktop /m, `Exec=${taveloHost} `),
    );
    defaults.push('x-scheme-handler/tavelo=studio.orvel.tavelo.desktop');
  }
  fs.writeFileSync(path.join(temp, 'config', 'mimeapps.list'), `[Default Applications]\n${defaults.join('\n')}\n`);
}

/** The addresses the recording handler of installUrlHandlers got, in order. */
export function openedUrls(temp) {
  const file = path.join(temp, 'opened.txt');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').trim().split('\n') : [];
}
