// The running host as the tests drive it: its process, a hard kill, and text on its page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { waitFor } from './webdriver.mjs';

/** The host: the child that WebKitWebDriver started for the session. */
export function hostPid(driver) {
  const pid = driver.process.pid;
  const children = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/);
  const host = children.find((child) => fs.readFileSync(`/proc/${child}/cmdline`, 'utf8').startsWith(process.env.TAVELO_HOST_BIN));
  assert.ok(host, 'the host process');
  return Number(host);
}

/** Kills the host with SIGKILL, waits until it is gone, and ends its driver. */
export async function killHost(driver) {
  const pid = hostPid(driver);
  process.kill(pid, 'SIGKILL');
  await waitFor(() => !fs.existsSync(`/proc/${pid}`), { what: 'the host to die' });
  driver.session = undefined;
  await driver.stop();
}

/** Waits until the page shows `text`; the failure quotes what the page showed instead. */
export async function seeText(driver, text, timeoutMs = 30000) {
  let shown = '';
  await waitFor(
    async () => {
      shown = await driver.run('return document.body.innerText;');
      return shown.includes(text);
    },
    { what: `the text "${text}"`, timeoutMs },
  ).catch((error) => {
    throw new Error(`${error.message}; the page shows: ${shown.replace(/\s+/g, ' ').slice(0, 1500)}`);
  });
}
