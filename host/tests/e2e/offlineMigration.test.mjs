// A device that an earlier version used keeps its store as one record of the database
// "tavelo.offline.v1"; the first start of this version copies it into "tavelo.offline.v2". The
// real host is killed with SIGKILL while that copy runs: what is on disk at that moment is the
// old layout or the new one, never a part of the copy, and the next start holds every queued
// sale exactly once and sends each to the real service once.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { killHost, seeText as seeTextOn } from './hostControl.mjs';
import { hostEnvironment } from './hostEnvironment.mjs';
import { ownerWithStore, startService } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const appOrigin = 'tavelo-app://localhost';
const password = 'rahasia-123';
const email = `migrasi.${Date.now()}@toko.test`;

// Sales the earlier version queued while offline, and the store's downloaded history: large
// enough that the copy takes long enough to be caught running.
const queuedSales = 12;
const historySales = 8000;

let temp;
let service;
let owner;
let driver;
let hostEnv;
let kopiSusu;
let snapshotKey;
let productCount;

async function startHost() {
  // A host left running by a failed step would take the new start's place as the one instance.
  await driver?.stop().catch(() => {});
  driver = await WebDriver.start(hostEnv);
  await driver.newSession(process.env.TAVELO_HOST_BIN, ['--automation']);
}

const xpathText = (text) => `normalize-space(.)='${text}'`;
const visible = (xpath, what, timeoutMs = 60000) => waitFor(() => driver.find('xpath', xpath), { what, timeoutMs });
const clickButton = async (text) => driver.click(await visible(`//button[${xpathText(text)}]`, `the button "${text}"`));
const seeText = (text, timeoutMs = 60000) => seeTextOn(driver, text, timeoutMs);

/** Whether the page holds the Web Lock the migration runs under. */
const migrationRunning = async () =>
  driver.run(`return (await navigator.locks.query()).held.some((lock) => lock.name === 'tavelo-data-migration');`);

const databaseNames = () => driver.run('return (await indexedDB.databases()).map((database) => database.name);');

/**
 * Writes the database an earlier version left: the account record and the store's snapshot as
 * one record, with the store's products as the service delivered them, its sales history and
 * the sales queued while offline.
 */
function writeLegacyDatabase(products) {
  return driver.runFor(
    120000,
    `
    const [key, accountKey, storeId, products, productId, queued, history] = args;
    const sale = (id, total) => ({
      id, total_amount: total, discount: null, payment_method: 'cash',
      created_at: '2026-11-30T09:15:00.000Z',
      items: [{ product_id: productId, quantity: 1, price: 5000, cogs: 2000 }],
    });
    const queue = [];
    const transactions = [];
    for (let i = 1; i <= queued; i += 1) {
      const localId = -i;
      const saleKey = 'v1-sale-' + i;
      queue.push({
        key: saleKey, resource: 'transactions', method: 'POST', localId,
        body: { items: [{ product_id: productId, quantity: 1 }], payment_method: 'cash', idempotency_key: saleKey },
        before: {}, result: sale(localId, 5000),
      });
      transactions.push(sale(localId, 5000));
    }
    for (let id = history; id >= 1; id -= 1) transactions.push(sale(id, 5000));
    const snapshot = {
      rows: { products, discounts: [], expenses: [], transactions },
      queue, nextId: -(queued + 1),
      readyAt: '2026-12-01T08:00:00.000Z', lastSync: '2026-12-01T08:00:00.000Z',
      completed: { 'v1-done-1': { request: { items: [] }, result: sale(1, 5000) } },
    };
    const database = await new Promise((resolve, reject) => {
      const open = indexedDB.open('tavelo.offline.v1', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('records');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = database.transaction('records', 'readwrite');
      transaction.objectStore('records').put({ activeOrganization: storeId, forceOffline: false, cache: {} }, accountKey);
      transaction.objectStore('records').put(snapshot, key);
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    database.close();
    `,
    snapshotKey,
    snapshotKey.replace(/^store:([^:]+):.*$/, 'account:$1'),
    owner.storeId,
    products,
    kopiSusu,
    queuedSales,
    historySales,
  );
}

/** The store's queued changes and local sales in the current database, once the page is done with it. */
function storedQueue() {
  return driver.runFor(
    120000,
    `
    const [key] = args;
    const database = await new Promise((resolve, reject) => {
      const open = indexedDB.open('tavelo.offline.v2');
      open.onupgradeneeded = () => open.transaction.abort();
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const all = (store) => new Promise((resolve, reject) => {
      const read = database.transaction(store).objectStore(store).getAll(IDBKeyRange.bound([key], [key, []]));
      read.onsuccess = () => resolve(read.result);
      read.onerror = () => reject(read.error);
    });
    const queue = await all('queue');
    const rows = await all('rows');
    database.close();
    return {
      queue: queue.map((entry) => entry.key),
      localSales: rows.filter((row) => row.id < 0 && 'total_amount' in row).length,
    };
    `,
    snapshotKey,
  );
}

// WebKit keeps each IndexedDB database as an SQLite file beside a write-ahead log; a copy of
// both, read with the sqlite3 tool, shows what a kill left without starting the page again.
function databasesOnDisk() {
  const found = {};
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.name === 'IndexedDB.sqlite3') {
        const copy = fs.mkdtempSync(path.join(temp, 'idb-copy-'));
        for (const suffix of ['', '-wal']) {
          if (fs.existsSync(full + suffix)) fs.copyFileSync(full + suffix, path.join(copy, `IndexedDB.sqlite3${suffix}`));
        }
        const query = (sql) => execFileSync('sqlite3', [path.join(copy, 'IndexedDB.sqlite3'), sql], { encoding: 'utf8' }).trim();
        const name = query("SELECT value FROM IDBDatabaseInfo WHERE key = 'DatabaseName';");
        const counts = {};
        for (const line of query('SELECT o.name, COUNT(r.key) FROM ObjectStoreInfo o LEFT JOIN Records r ON r.objectStoreID = o.id GROUP BY o.name;').split('\n')) {
          if (!line) continue;
          const [store, count] = line.split('|');
          counts[store] = Number(count);
        }
        found[name] = counts;
      }
    }
  };
  walk(path.join(temp, 'data'));
  return found;
}

before(async () => {
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-host-migration-'));
  service = await startService({ dataDir: path.join(temp, 'service-data') });
  owner = await ownerWithStore({ email, password, storeName: 'Toko Lama' });
  kopiSusu = (await owner.api('POST', '/products', { name: 'Kopi Susu', price: 5000, cogs: 2000, stock: 500 })).id;
  hostEnv = hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(await freePort()) });
  await startHost();
  await driver.navigate(`${appOrigin}/login`);
});

after(async () => {
  await driver?.stop().catch(() => {});
  await service?.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('moving an earlier version\'s offline data in the desktop host', () => {
  it('finds the earlier version\'s database on a signed-in device', async () => {
    await driver.type(await visible('//input[@type="email"]', 'the e-mail field'), email);
    await driver.type(await driver.find('xpath', '//input[@type="password"]'), password);
    await clickButton('Masuk');
    await waitFor(async () => (await driver.run('return location.pathname;')) === '/ringkasan', { what: 'signed in', timeoutMs: 60000 });
    const userId = await waitFor(
      () => driver.run("return JSON.parse(localStorage.getItem('tavelo.native.accounts.v1') || '[]')[0]?.id ?? null;"),
      { what: 'the saved account' },
    );
    snapshotKey = `store:${userId}:${owner.storeId}`;
    // This version has no data of the store yet: the copy is what brings it.
    assert.deepEqual(await storedQueue(), { queue: [], localSales: 0 });
    const products = await owner.api('GET', '/products');
    productCount = products.length;
    await writeLegacyDatabase(products);
    assert.ok((await databaseNames()).includes('tavelo.offline.v1'));
    await killHost(driver);
  });

  it('leaves the old or the new layout, never a part of the copy, wherever a kill lands', async (t) => {
    const old = { queue: 0, rows: 0, stores: 0, completed: 0 };
    const copied = { queue: queuedSales, rows: productCount + queuedSales + historySales, stores: 1, completed: 1 };
    // Kill points: once the copy is seen running, then while it has been seen running for a
    // number of the page's answers; a copy that ends first (a copy that finds the new layout
    // complete only reads and deletes) is killed right after it ended.
    for (const runningAnswers of [1, 15, 40]) {
      await startHost();
      let seen = 0;
      let runningAtKill = false;
      await waitFor(
        async () => {
          runningAtKill = await migrationRunning();
          if (runningAtKill) seen += 1;
          if (runningAtKill) return seen >= runningAnswers;
          return !(await databaseNames()).includes('tavelo.offline.v1');
        },
        { what: 'the copy to run', timeoutMs: 60000, intervalMs: 1 },
      );
      await killHost(driver);

      const onDisk = databasesOnDisk();
      const current = onDisk['tavelo.offline.v2'];
      const state = { queue: current.queue, rows: current.rows, stores: current.stores, completed: current.completed };
      const legacy = onDisk['tavelo.offline.v1'];
      const layout =
        JSON.stringify(state) === JSON.stringify(old) ? 'old' : JSON.stringify(state) === JSON.stringify(copied) ? 'new' : 'mixed';
      assert.notEqual(layout, 'mixed', `a part of the copy is on disk: ${JSON.stringify(state)}`);
      // The earlier version's database goes only after the copy completed, and then whole.
      if (layout === 'old') assert.deepEqual(legacy, { records: 2 });
      else assert.ok(legacy === undefined || legacy.records === 2, `the old database half gone: ${JSON.stringify(legacy)}`);
      t.diagnostic(
        `killed ${runningAtKill ? `once the copy was seen running ${seen} times` : 'after the copy was seen ended'}: ` +
          `the ${layout} layout, the old database ${legacy ? 'whole' : 'gone'}`,
      );
      if (runningAnswers === 1) assert.ok(runningAtKill, 'the first kill follows the copy seen running');
    }
  });

  it('holds every queued sale exactly once after the next start', async () => {
    await startHost();
    await waitFor(async () => !(await databaseNames()).includes('tavelo.offline.v1'), {
      what: 'the earlier version\'s database to go',
      timeoutMs: 120000,
    });
    const expected = Array.from({ length: queuedSales }, (_, i) => `v1-sale-${i + 1}`);
    assert.deepEqual(await storedQueue(), { queue: expected, localSales: queuedSales });
  });

  it('sends each queued sale to the service once', async () => {
    // With the service reachable and changes waiting, the page offers to send them.
    await seeText('Koneksi tersedia — sinkronkan data?');
    assert.match(
      await driver.run("return document.querySelector('[role=dialog]')?.innerText ?? '';"),
      new RegExp(`${queuedSales} perubahan lokal menunggu dikirim ke server\\.`),
    );
    await clickButton('Konfirmasi & sync');
    await seeText('Hasil sinkronisasi', 120000);
    await seeText(`Sync selesai. ${queuedSales} perubahan dikirim; data offline diperbarui.`);
    // Nothing is left to send, and the device's sales are now the service's.
    assert.deepEqual(await storedQueue(), { queue: [], localSales: 0 });

    const sales = await owner.api('GET', '/transactions');
    assert.deepEqual(
      sales.map((sale) => sale.idempotency_key).sort(),
      Array.from({ length: queuedSales }, (_, i) => `v1-sale-${i + 1}`).sort(),
    );
    assert.ok(sales.every((sale) => sale.total_amount === 5000));
    assert.equal((await owner.api('GET', `/products/${kopiSusu}`)).stock, 500 - queuedSales);
  });
});
