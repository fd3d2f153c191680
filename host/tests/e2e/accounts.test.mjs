// Several accounts on one device: e-mail sign-in inside the real host, a saved account,
// "Tambah akun" and switching between the saved accounts, against the real service.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { hostEnvironment } from './hostEnvironment.mjs';
import { apiOrigin, startService } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const appOrigin = 'tavelo-app://localhost';
const password = 'rahasia-123';
const ana = `ana.${Date.now()}@toko.test`;
const budi = `budi.${Date.now()}@toko.test`;

let temp;
let service;
let driver;
let anaStore;

/** Creates an account with a store of its own through the service, as another device would. */
async function accountWithStore(email, storeName) {
  const signedUp = await fetch(`${apiOrigin}/auth/sign-up/email`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password, name: email.split('@')[0] }),
  });
  assert.equal(signedUp.status, 200, await signedUp.clone().text());
  const { token } = await signedUp.json();
  const store = await fetch(`${apiOrigin}/organizations`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: JSON.stringify({ name: storeName }),
  });
  assert.ok(store.ok, `store for ${email}: ${store.status}`);
  return (await store.json()).id;
}

const byCss = (css) => driver.find('css selector', css);
const byText = (tag, text) => driver.find('xpath', `//${tag}[normalize-space(.)='${text}']`);
const pathname = () => driver.run('return location.pathname;');
const storage = () =>
  driver.run(`return {
    token: localStorage.getItem('tavelo.session.token'),
    accounts: JSON.parse(localStorage.getItem('tavelo.native.accounts.v1') || '[]').map((a) => a.email),
  };`);

async function signInWithForm(email) {
  await waitFor(() => byCss('input[type=email]'), { what: 'the sign-in form', timeoutMs: 30000 });
  await driver.type(await byCss('input[type=email]'), email);
  await driver.type(await byCss('input[type=password]'), password);
  await driver.click(await byText('button', 'Masuk'));
  await waitFor(async () => (await pathname()) === '/ringkasan', { what: `${email} signed in`, timeoutMs: 30000 });
  // The session provider saves the account once it has loaded the user.
  await waitFor(async () => (await storage()).accounts.includes(email), { what: `${email} saved`, timeoutMs: 30000 });
}

/** The device's offline record of the signed-in account (its remembered store among others). */
const offlineAccountRecord = () =>
  driver.run(`
    const { id } = JSON.parse(localStorage.getItem('tavelo.native.accounts.v1'))[0];
    const database = await new Promise((resolve, reject) => {
      const open = indexedDB.open('tavelo.offline.v2');
      // Never create the database in the page's place: that is the page's own first open.
      open.onupgradeneeded = () => open.transaction.abort();
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const record = await new Promise((resolve, reject) => {
      const read = database.transaction('records').objectStore('records').get('account:' + id);
      read.onsuccess = () => resolve(read.result ?? null);
      read.onerror = () => reject(read.error);
    });
    database.close();
    return record;
  `);

async function openProfile() {
  await driver.click(await waitFor(() => byCss('button[aria-label=Profil]'), { what: 'the profile button', timeoutMs: 30000 }));
  await waitFor(() => byText('h2', 'Akun di perangkat ini'), { what: 'the saved accounts' });
}

before(async () => {
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-host-accounts-'));
  service = await startService({ dataDir: path.join(temp, 'service-data') });
  anaStore = await accountWithStore(ana, 'Toko Ana');
  await accountWithStore(budi, 'Toko Budi');
  driver = await WebDriver.start(hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(await freePort()) }));
  await driver.newSession(process.env.TAVELO_HOST_BIN, ['--automation']);
  // The narrow layout carries the profile sheet with the saved accounts.
  await driver.call('POST', `${driver.session}/window/rect`, { width: 480, height: 900 });
  await driver.navigate(`${appOrigin}/login`);
});

after(async () => {
  await driver?.stop().catch(() => {});
  await service?.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('accounts on one device', () => {
  it('signs in by e-mail and keeps the account with its token', async () => {
    await driver.click(await waitFor(() => byText('button', 'Lanjutkan'), { what: 'the introduction', timeoutMs: 30000 }));
    await signInWithForm(ana);
    const kept = await storage();
    assert.ok(kept.token);
    assert.deepEqual(kept.accounts, [ana]);
    // The host's requests pass through the offline layer, which remembers the active store.
    const record = await waitFor(
      async () => {
        const found = await offlineAccountRecord();
        if (found?.activeOrganization !== anaStore) throw new Error(`record ${JSON.stringify(found)}`);
        return found;
      },
      { what: "the device's record of Ana's store", timeoutMs: 30000 },
    );
    assert.equal(record.forceOffline, false);
  });

  it('"Tambah akun" keeps the first account saved and signs in a second one', async () => {
    const first = (await storage()).token;
    await openProfile();
    await driver.click(await byText('button', 'Tambah akun'));
    await waitFor(async () => (await pathname()) === '/login', { what: 'the sign-in screen' });
    assert.equal((await storage()).token, null);
    await driver.click(await waitFor(() => byText('button', 'Lanjutkan'), { what: 'the introduction', timeoutMs: 30000 }));
    await waitFor(() => byText('h2', 'Akun tersimpan'), { what: 'the saved accounts on the sign-in screen' });
    await signInWithForm(budi);
    const kept = await storage();
    assert.deepEqual(kept.accounts, [budi, ana]);
    assert.notEqual(kept.token, first);
  });

  it('switches to the other saved account with a full reload', async () => {
    await openProfile();
    await driver.click(await byText('span', ana));
    await waitFor(async () => (await storage()).accounts[0] === ana, { what: 'the switch to Ana', timeoutMs: 30000 });
    assert.equal(await pathname(), '/ringkasan');
    const pickerText = () =>
      driver.run("return document.querySelector('[data-testid=store-picker]')?.textContent ?? '';");
    await waitFor(
      async () => {
        const text = await pickerText();
        if (!text.includes('Toko Ana')) throw new Error(`the picker shows "${text}"`);
        return true;
      },
      { what: "Ana's store", timeoutMs: 30000 },
    );
  });
});
