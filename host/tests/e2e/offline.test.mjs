// Selling through a service outage and a host crash: the real host under Xvfb against the real
// service. The device keeps answering and queueing while the service is gone, survives SIGKILL,
// and sends its queue once, in order, when the user confirms; a change the service rejects stops
// the queue where it stands and the backup file holds all of it.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { killHost, seeText as seeTextOn } from './hostControl.mjs';
import { hostEnvironment } from './hostEnvironment.mjs';
import { ownerWithStore, startService } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const appOrigin = 'tavelo-app://localhost';
const password = 'rahasia-123';
const email = `offline.${Date.now()}@toko.test`;
const storeName = 'Toko Offline';

let temp;
let dataDir;
let downloads;
let service;
let owner;
let driver;
let hostEnv;
const catalogue = {};

async function startHost(pathname) {
  driver = await WebDriver.start(hostEnv);
  await driver.newSession(process.env.TAVELO_HOST_BIN, ['--automation']);
  await driver.navigate(`${appOrigin}${pathname}`);
}

const xpathText = (text) => `normalize-space(.)='${text}'`;
const byXpath = (xpath) => driver.find('xpath', xpath);
const visible = (xpath, what, timeoutMs = 30000) => waitFor(() => byXpath(xpath), { what, timeoutMs });
const button = (text, timeoutMs) => visible(`//button[${xpathText(text)}]`, `the button "${text}"`, timeoutMs);
const clickButton = async (text, timeoutMs) => driver.click(await button(text, timeoutMs));
const seeText = (text, timeoutMs) => seeTextOn(driver, text, timeoutMs);
async function fill(label, value) {
  const input = await visible(`//input[@id=//label[${xpathText(label)}]/@for]`, `the field "${label}"`);
  await driver.run('arguments[0].select();', { 'element-6066-11e4-a52e-4f735466cecf': input });
  await driver.type(input, value);
}

/** Picks `option` in the dialog's choice list labelled `label`. */
async function choose(label, option) {
  // Enabled once its options are read (the product list loads after each search).
  const list = `//*[@role='dialog']//*[@role='combobox'][not(@disabled)][@id=//label[${xpathText(label)}]/@for]`;
  // The list reacts to a pointer press, which WebKit's automated click does not deliver as
  // the list expects; a click from the page opens it and picks the option the same way.
  const press = async (element) =>
    driver.run('arguments[0].click();', { 'element-6066-11e4-a52e-4f735466cecf': element });
  await visible(`${list}/following-sibling::select/option[${xpathText(option)}]`, `"${option}" among the choices`);
  await press(await visible(list, `the choice "${label}"`));
  await press(await visible(`//*[@role='option'][${xpathText(option)}]`, `the option "${option}"`));
}

async function open(navTitle, pathname) {
  await driver.click(await visible(`//a[@href='${pathname}']`, `the navigation to ${navTitle}`));
  await waitFor(async () => (await driver.run('return location.pathname;')) === pathname, { what: navTitle });
}

async function openSyncSettings() {
  await open('Pengaturan', '/pengaturan');
  await clickButton('Sinkronisasi');
  await seeText('Koneksi & sinkronisasi');
}

async function signIn() {
  await driver.type(await visible('//input[@type="email"]', 'the e-mail field', 60000), email);
  await driver.type(await byXpath('//input[@type="password"]'), password);
  await clickButton('Masuk');
  await waitFor(async () => (await driver.run('return location.pathname;')) === '/ringkasan', { what: 'signed in', timeoutMs: 60000 });
}

/** Rings up a sale on the cashier screen: product names in taps, an optional code discount. */
async function sell(taps, code) {
  for (const name of taps) {
    await driver.click(await visible(`//button[starts-with(normalize-space(.), '${name}')]`, `the card of ${name}`));
  }
  if (code) {
    await clickButton('Tambah Diskon');
    await driver.type(await visible('//input[@placeholder="Kode diskon"]', 'the code field'), code);
    await seeText('diterapkan');
    await clickButton('Selesai');
  }
  await clickButton('Proses Pembayaran');
  await seeText('Menunggu sync ke server.');
  await clickButton('Transaksi Baru');
  await seeText('Keranjang kosong');
}

const dialogText = () => driver.run("return document.querySelector('[role=dialog]')?.innerText ?? '';");

/** Waits for the synchronisation's result dialog, closes it and answers with its text. */
async function syncResult() {
  await seeText('Hasil sinkronisasi', 60000);
  const result = (await dialogText()).replace('Hasil sinkronisasi', '').replace('Tutup', '').trim();
  await clickButton('Tutup');
  return result;
}

/** Confirms the offered synchronisation and answers with the text of its result. */
async function confirmSync() {
  await seeText('Koneksi tersedia — sinkronkan data?', 60000);
  await clickButton('Konfirmasi & sync');
  return syncResult();
}

async function editPrice(name, price, shown) {
  await open('Produk', '/produk');
  await driver.click(await visible(`//tr[.//td[normalize-space(.)='${name}']]//button[normalize-space(.)='Edit']`, `the edit button of ${name}`));
  await fill('Harga', price);
  await clickButton('Simpan');
  await seeText(shown);
}

const backupFile = () => path.join(downloads, `tavelo-offline-${owner.storeId}.json`);
async function readBackup() {
  const file = backupFile();
  await waitFor(() => fs.existsSync(file) && fs.readFileSync(file, 'utf8').endsWith('}'), { what: 'the backup file' });
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

before(async () => {
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-host-offline-'));
  dataDir = path.join(temp, 'service-data');
  downloads = path.join(temp, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  // The desktop's download folder, where the web view saves files the page offers.
  fs.mkdirSync(path.join(temp, 'config'), { recursive: true });
  fs.writeFileSync(path.join(temp, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  service = await startService({ dataDir });
  owner = await ownerWithStore({ email, password, storeName });
  catalogue.kopi = (await owner.api('POST', '/products', { name: 'Kopi Susu', price: 5000, cogs: 2000, stock: 20 })).id;
  catalogue.teh = (await owner.api('POST', '/products', { name: 'Teh Manis', price: 8000, cogs: 3000, stock: 10 })).id;
  await owner.api('POST', '/discounts', { name: 'Hemat', code: 'HEMAT10', type: 'for_all_item', percentage: 10 });
  hostEnv = hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(await freePort()) });
  await startHost('/login');
});

after(async () => {
  await driver?.stop().catch(() => {});
  await service?.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('offline selling in the desktop host', () => {
  it('downloads the first snapshot through "Sync manual"', async () => {
    await signIn();
    await openSyncSettings();
    await seeText('Data offline belum siap. Gunakan Sync manual saat online untuk mengunduh katalog.');
    await clickButton('Sync manual');
    assert.equal(await confirmSync(), 'Sync selesai. 0 perubahan dikirim; data offline diperbarui.');
    await seeText('Online · 0 perubahan menunggu sync');
  });

  it('sells, creates a product, a discount and an expense while the service is gone', async () => {
    await service.stop();
    await open('Kasir', '/kasir');
    await sell(['Kopi Susu', 'Kopi Susu']);
    await sell(['Teh Manis'], 'HEMAT10');
    await sell(['Kopi Susu', 'Teh Manis']);

    await open('Produk', '/produk');
    await clickButton('Tambah Produk');
    await fill('Nama Produk', 'Gula Aren');
    await fill('Harga', '12000');
    await fill('COGS (Harga Pokok Penjualan)', '8000');
    await fill('Stok', '5');
    await clickButton('Simpan');
    await seeText('Gula Aren');

    await open('Diskon', '/diskon');
    await clickButton('Tambah Diskon');
    await fill('Nama Diskon', 'Promo Gula');
    await fill('Kode Diskon', 'GULA5');
    await fill('Persentase Diskon (%)', '5');
    await driver.type(await visible("//*[@role='dialog']//input[@aria-label='Cari produk']", 'the product search'), 'Gula');
    await choose('Produk', 'Gula Aren');
    await clickButton('Simpan');
    await seeText('GULA5');

    await open('Pengeluaran', '/pengeluaran');
    await clickButton('Tambah Pengeluaran');
    await fill('Jumlah', '25000');
    await fill('Deskripsi', 'Listrik');
    await choose('Kategori', 'Tagihan');
    await choose('Metode Pembayaran', 'Cash');
    await clickButton('Simpan');
    await seeText('Listrik');
  });

  it('keeps the queue and the local answers through SIGKILL and keeps selling', async () => {
    await killHost(driver);
    await startHost('/kasir');
    await seeText('Gula Aren', 60000);
    await seeText('Stok: 17');
    // The discount made during the outage prices this sale on the device.
    await sell(['Gula Aren'], 'GULA5');
    await openSyncSettings();
    await seeText('Offline · 7 perubahan menunggu sync');
  });

  it('sends every change once, in order, with the ids the service gave', async () => {
    service = await startService({ dataDir });
    assert.equal(await confirmSync(), 'Sync selesai. 7 perubahan dikirim; data offline diperbarui.');
    await seeText('Online · 0 perubahan menunggu sync');

    const sales = await owner.api('GET', '/transactions');
    // Newest first: the device's totals, the code discounts on the second and the last sale.
    assert.deepEqual(
      sales.map((sale) => [sale.total_amount, sale.discount]),
      [[11400, 'GULA5'], [13000, null], [7200, 'HEMAT10'], [10000, null]],
    );
    assert.deepEqual(sales.map((sale) => sale.id), [...sales.map((sale) => sale.id)].sort((a, b) => b - a));
    const products = await owner.api('GET', '/products');
    assert.deepEqual(
      products.map((product) => [product.name, product.stock]),
      [['Kopi Susu', 17], ['Teh Manis', 8], ['Gula Aren', 4]],
    );
    const gula = products.find((product) => product.name === 'Gula Aren');
    const discounts = await owner.api('GET', '/discounts');
    assert.deepEqual(discounts.map((discount) => [discount.code, discount.product_id]), [['HEMAT10', null], ['GULA5', gula.id]]);
    const expenses = await owner.api('GET', '/expenses');
    assert.deepEqual(expenses.map((expense) => [expense.description, expense.amount]), [['Listrik', 25000]]);
    const lastSale = await owner.api('GET', `/transactions/${sales[0].id}`);
    assert.deepEqual(lastSale.items.map((item) => item.product_id), [gula.id]);
  });

  it('stops at a change the service rejects; the backup file holds the whole queue', async () => {
    await openSyncSettings();
    await driver.click(await visible("//button[@aria-label='Mode online']", 'the online switch'));
    await seeText('Mode offline aktif. Perubahan akan disimpan lokal.');

    await open('Kasir', '/kasir');
    await sell(['Kopi Susu']);
    await editPrice('Teh Manis', '9000', 'Rp 9.000');
    await open('Kasir', '/kasir');
    await sell(['Teh Manis']);
    // Meanwhile another till changes the same price.
    await owner.api('PATCH', `/products/${catalogue.teh}`, { price: 8500 });

    await openSyncSettings();
    await seeText('Offline · Koneksi tersedia · 3 perubahan menunggu sync');
    await driver.click(await visible("//button[@aria-label='Mode online']", 'the online switch'));
    const shown = await confirmSync();
    await seeText('Online · 2 perubahan menunggu sync');

    await clickButton('Cadangan');
    const backup = await readBackup();
    const me = await owner.api('GET', '/users/me');
    assert.equal(backup.user_id, me.id);
    assert.equal(backup.organization_id, owner.storeId);
    const [rejected, waiting] = backup.data.queue;
    assert.equal(backup.data.queue.length, 2);
    assert.deepEqual([rejected.resource, rejected.method, rejected.localId], ['products', 'PATCH', catalogue.teh]);
    assert.deepEqual([waiting.resource, waiting.error], ['transactions', undefined]);

    // The service's own answer to that very change is the text the device keeps and shows.
    const replay = await owner.send('POST', '/offline/mutations', {
      key: `replay-${Date.now()}`,
      organization_id: owner.storeId,
      resource: 'products',
      method: 'PATCH',
      id: catalogue.teh,
      body: rejected.body,
      before: rejected.before,
    });
    assert.equal(replay.status, 409);
    assert.equal(rejected.error, replay.body.error);
    assert.equal(shown, replay.body.error);
    await seeText(replay.body.error);

    const sales = await owner.api('GET', '/transactions');
    assert.deepEqual(sales.map((sale) => sale.total_amount), [5000, 11400, 13000, 7200, 10000]);
    assert.equal((await owner.api('GET', `/products/${catalogue.teh}`)).price, 8500);
  });

  it('drops the refused change after saving the whole queue; the rest is sent', async () => {
    await openSyncSettings();
    await seeText(`Perubahan ditolak server: Ubah produk #${catalogue.teh} (Teh Manis)`);
    fs.rmSync(backupFile());
    await clickButton('Buang perubahan');
    const backup = await readBackup();
    assert.deepEqual(
      backup.data.queue.map((entry) => [entry.resource, entry.method, entry.error !== undefined]),
      [['products', 'PATCH', true], ['transactions', 'POST', false]],
    );
    assert.equal(await syncResult(), 'Sync selesai. 1 perubahan dikirim; data offline diperbarui.');
    await seeText('Online · 0 perubahan menunggu sync');

    assert.equal((await owner.api('GET', `/products/${catalogue.teh}`)).price, 8500);
    const sales = await owner.api('GET', '/transactions');
    // The queued sale once, priced by the service at the price it kept.
    assert.deepEqual(sales.map((sale) => sale.total_amount), [8500, 5000, 11400, 13000, 7200, 10000]);
  });

  it('redoes a refused change over the service\'s row from the sync dialog', async () => {
    await openSyncSettings();
    await driver.click(await visible("//button[@aria-label='Mode online']", 'the online switch'));
    await seeText('Mode offline aktif. Perubahan akan disimpan lokal.');
    await editPrice('Teh Manis', '9500', 'Rp 9.500');
    await open('Kasir', '/kasir');
    await sell(['Teh Manis']);
    await owner.api('PATCH', `/products/${catalogue.teh}`, { price: 8800 });

    await openSyncSettings();
    await driver.click(await visible("//button[@aria-label='Mode online']", 'the online switch'));
    const refusal = await confirmSync();
    assert.match(refusal, /^Konflik data: harga \(price\) pada produk #\d+ sudah berubah di server\./);
    await clickButton('Sync manual');
    await seeText('Koneksi tersedia — sinkronkan data?');
    await driver.click(await visible("//*[@role='dialog']//button[normalize-space(.)='Ulangi di data server']", 'the redo button in the dialog'));
    assert.equal(await syncResult(), 'Sync selesai. 2 perubahan dikirim; data offline diperbarui.');
    await seeText('Online · 0 perubahan menunggu sync');

    assert.equal((await owner.api('GET', `/products/${catalogue.teh}`)).price, 9500);
    const sales = await owner.api('GET', '/transactions');
    assert.deepEqual(sales.map((sale) => sale.total_amount), [9500, 8500, 5000, 11400, 13000, 7200, 10000]);
  });
});
