// Receipts on paper, end to end: prints started inside the real host and prints started in the
// web edition in headless Chromium, which reaches the printer through the host's print agent,
// arrive on a pseudo-terminal printer as exactly the bytes the client's receipt builder makes
// for that sale, shaped by the receipt design the store keeps in its metadata.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { loadClientModules } from './clientModules.mjs';
import { hostEnvironment } from './hostEnvironment.mjs';
import { startPtyPrinter } from './ptyPrinter.mjs';
import { ownerWithStore, startService, webOrigin } from './serviceProcess.mjs';
import { WebDriver, waitFor } from './webdriver.mjs';

// Receipts print local time: the host, the browser and the expected bytes all use this zone.
const timeZone = 'Asia/Jakarta';
process.env.TZ = timeZone;

const appOrigin = 'tavelo-app://localhost';
// The port the client is built to find the print agent on.
const agentPort = 47821;
const agentBase = `http://127.0.0.1:${agentPort}`;
const storeName = 'Toko Sentosa';
const owner = { email: `kasir.${Date.now()}@toko.test`, password: 'rahasia-123' };
const catalogue = [
  { name: 'Kopi Susu', price: 12500, cogs: 7000, stock: 20 },
  { name: 'Roti Bakar Café', price: 8000, cogs: 4000, stock: 20 },
];
// The store's receipt design, set through the service as another device would.
const design = {
  paperWidth: 80,
  address: 'Jl. Merdeka No. 10, Bandung',
  contact: 'WA 0812-3456-7890',
  footer: 'Sampai jumpa lagi!\nBarang yang dibeli tidak dapat ditukar.',
};
// What a printer link gets before the first receipt after the host opens it.
const coldPreamble = Array(64).fill(0);

let temp;
let client;
let service;
let store;
let printer;
let driver;
let browser;
let page;

async function agentPortIsFree() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.once('error', () => resolve(false));
    probe.listen(agentPort, '127.0.0.1', () => probe.close(() => resolve(true)));
  });
}

// --- the host, through WebKitWebDriver ---
const click = async (xpath, what) =>
  driver.click(await waitFor(() => driver.find('xpath', xpath), { what, timeoutMs: 30000 }));
const buttonNamed = (text) => `//button[normalize-space(.)='${text}']`;
const productCard = (name) => `//button[span[normalize-space(.)='${name}']]`;
const hostDialogText = () => driver.run("return document.querySelector('[role=dialog]')?.textContent ?? '';");

async function signInInHost() {
  await driver.navigate(`${appOrigin}/login`);
  const email = await waitFor(() => driver.find('css selector', 'input[type=email]'), {
    what: 'the sign-in form',
    timeoutMs: 30000,
  });
  await driver.type(email, owner.email);
  await driver.type(await driver.find('css selector', 'input[type=password]'), owner.password);
  await click(buttonNamed('Masuk'), 'the sign-in button');
  await waitFor(async () => (await driver.run('return location.pathname;')) !== '/login', {
    what: 'the signed-in screen',
    timeoutMs: 30000,
  });
}

// --- the web edition, through Playwright ---
const button = (name) => page.getByRole('button', { name, exact: true });

async function sellInBrowser(cart) {
  await page.goto('/kasir');
  for (const [name, taps] of cart) {
    for (let tap = 0; tap < taps; tap += 1) await page.getByRole('button', { name: new RegExp(`^${name}`) }).click();
  }
  await button('Proses Pembayaran').click();
  const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
  const confirmation = await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).innerText();
  await button('Cetak Struk').click();
  return Number(/#(\d+)/.exec(confirmation)[1]);
}

const browserAlert = async () =>
  (await page.getByRole('alert').allInnerTexts()).join(' | ') || 'no message on the page';

// --- the receipt itself ---
/** A line of two columns as the paper shows it: the right text ends at the last column. */
const columns = (left, right, width) => left.padEnd(width - right.length) + right;

/** The receipt's text lines, with its commands as tags. */
const paper = (bytes) => client.decodeEscPos(bytes).lines;

/** Checks lines written out by hand, so the builder is not the only judge of the receipt. */
function assertOnPaper(lines, wanted) {
  for (const line of wanted) {
    assert.ok(lines.includes(line), `"${line}" is not on the receipt:\n${lines.join('\n')}`);
  }
}

// The store's design on 80 mm paper: 48 columns, its address, contact and closing lines.
const designLines = [
  '</bold>Jl. Merdeka No. 10, Bandung',
  'WA 0812-3456-7890',
  '-'.repeat(48),
  'Sampai jumpa lagi!',
  'Barang yang dibeli tidak dapat ditukar.',
];

async function expectedReceipt(saleId, printerSettings) {
  const sale = await store.api('GET', `/transactions/${saleId}`);
  return [...client.buildReceipt(sale, storeName, printerSettings, design)];
}

// What the browser's printer panel sets for the printer before its test page.
const browserPrinterSettings = { feedLines: 0, cutMode: 'standard' };

before(async () => {
  assert.ok(await agentPortIsFree(), `port ${agentPort} is taken: another desktop host is running`);
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-receipts-e2e-'));
  const devices = path.join(temp, 'devices');
  fs.mkdirSync(devices);
  client = await loadClientModules();
  printer = await startPtyPrinter(devices, 'rfcomm0', temp);
  service = await startService({ dataDir: path.join(temp, 'service-data'), webRoot: process.env.TAVELO_CLIENT_DIST });
  store = await ownerWithStore({ ...owner, storeName });
  for (const product of catalogue) await store.api('POST', '/products', product);
  await store.api('PATCH', `/organizations/${store.storeId}`, {
    metadata: JSON.stringify({ description: 'Warung kopi', receiptDesign: design }),
  });

  driver = await WebDriver.start(
    hostEnvironment(temp, {
      TAVELO_PRINT_AGENT_PORT: String(agentPort),
      TAVELO_DEVICE_DIR: devices,
      TAVELO_WEB_ORIGINS: webOrigin,
    }),
  );
  await driver.newSession(process.env.TAVELO_HOST_BIN, ['--automation']);
  // Wide enough for the cashier's cart panel beside the catalogue.
  await driver.call('POST', `${driver.session}/window/rect`, { width: 1280, height: 900 });
  await waitFor(async () => (await fetch(`${agentBase}/v1/status`)).ok, { what: 'the print agent' });
});

after(async () => {
  await browser?.close().catch(() => {});
  await driver?.stop().catch(() => {});
  await service?.stop();
  printer?.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('receipts on a Bluetooth printer', () => {
  it("prints the store's sample receipt from the host's design tab on the only printer", async () => {
    await signInInHost();
    await driver.navigate(`${appOrigin}/pengaturan`);
    await click(buttonNamed('Desain Struk'), 'the receipt design tab');
    await click(buttonNamed('Cetak contoh'), 'the sample print button');

    const expected = [...client.buildReceipt(client.SAMPLE_SALE, storeName, undefined, design)];
    // No printer was chosen: the only one is picked and opened for this print.
    const printed = await printer.nextPrint(coldPreamble.length + expected.length, async () =>
      driver.run("return [...document.querySelectorAll('[role=alert]')].map((e) => e.textContent).join(' | ');"),
    );
    assert.deepEqual(printed.slice(0, coldPreamble.length), coldPreamble);
    const receipt = printed.slice(coldPreamble.length);
    assert.deepEqual(paper(receipt), paper(expected));
    assert.deepEqual(receipt, expected);
    assertOnPaper(paper(receipt), [
      `<init><center><bold>${storeName}`,
      ...designLines,
      columns('No.', '#123', 48),
      columns('Tanggal', '19 Okt 2026, 10.30', 48),
      columns('Bayar', 'cash', 48),
      columns('2 x Rp 10.000', 'Rp 20.000', 48),
      `<bold>${columns('TOTAL', 'Rp 35.000', 48)}`,
    ]);
  });

  it(
    'prints a sale rung up at the cashier inside the host, as the receipt of the stored sale',
    async () => {
      await driver.navigate(`${appOrigin}/kasir`);
      for (const [name, taps] of [['Kopi Susu', 2], ['Roti Bakar Café', 1]]) {
        for (let tap = 0; tap < taps; tap += 1) await click(productCard(name), name);
      }
      await click(buttonNamed('Proses Pembayaran'), 'the pay button');
      const confirmation = await waitFor(async () => /Transaksi #(\d+) telah tersimpan\./.exec(await hostDialogText()), {
        what: 'the sale to be saved',
        timeoutMs: 30000,
      });
      await click(buttonNamed('Cetak Struk'), 'the print button');

      const expected = await expectedReceipt(Number(confirmation[1]));
      // The printer the sample went to is still open and is the preferred one now.
      const printed = await printer.nextPrint(expected.length, hostDialogText);
      assert.deepEqual(paper(printed), paper(expected));
      assert.deepEqual(printed, expected);
      assertOnPaper(paper(printed), [
        ...designLines,
        'Roti Bakar Cafe',
        columns('2 x Rp 12.500', 'Rp 25.000', 48),
        columns('1 x Rp 8.000', 'Rp 8.000', 48),
        `<bold>${columns('TOTAL', 'Rp 33.000', 48)}`,
      ]);
    },
  );

  it('connects the printer from the web edition through the host and sends the test page', async () => {
    // The printer starts closed again, so the connection must come from the browser's panel.
    assert.equal((await fetch(`${agentBase}/v1/disconnect`, { method: 'POST' })).status, 200);
    browser = await client.launchBrowser();
    const context = await browser.newContext({ baseURL: webOrigin, timezoneId: timeZone, viewport: { width: 1280, height: 800 } });
    page = await context.newPage();
    await page.goto('/login');
    await client.signInWithForm(page, owner);
    await client.waitUntilSignedIn(page);

    await page.goto('/pengaturan');
    await page.getByRole('tab', { name: 'Printer' }).click();
    await page.getByText('Agen cetak Tavelo aktif. Printer dipegang aplikasi desktop, bukan browser.').waitFor();
    const list = page.getByRole('list', { name: 'Daftar printer Bluetooth' });
    const listed = list.getByRole('button', { name: /Printer Bluetooth \(rfcomm0\)/ });
    await listed.getByText('Bluetooth · tersedia').waitFor();

    await button('Hubungkan printer').click();
    await listed.getByText('Bluetooth · terhubung').waitFor();
    await button('Hubungkan ulang').waitFor();
    const status = await (await fetch(`${agentBase}/v1/status`)).json();
    assert.deepEqual(status.printer, {
      connection: 'Bluetooth',
      id: path.join(temp, 'devices', 'rfcomm0'),
      name: 'Printer Bluetooth (rfcomm0)',
    });

    // Feed and cutter belong to this printer on this device and shape every later print.
    const settings = page.getByRole('group', { name: 'Pengaturan struk' });
    await settings.getByRole('combobox', { name: 'Jarak setelah struk' }).click();
    await page.getByRole('option', { name: '0 baris', exact: true }).click();
    await settings.getByRole('combobox', { name: 'Pemotong kertas' }).click();
    await page.getByRole('option', { name: 'Otomatis', exact: true }).click();

    await button('Tes cetak').click();
    const expected = [...client.buildTestPage(storeName, browserPrinterSettings)];
    // Connected beforehand, so the test page goes out warm, without the settling zeros.
    const printed = await printer.nextPrint(expected.length, browserAlert);
    assert.deepEqual(paper(printed), paper(expected));
    assert.deepEqual(printed, expected);
    assertOnPaper(paper(printed), ['</bold>TES CETAK', 'Printer siap digunakan.']);
    await page.getByText('Data tes terkirim. Koneksi tetap terbuka — cetak struk di Transaksi sekarang.').waitFor();
  });

  it("prints a sale rung up in the web edition through the host, in the store's design and the printer's settings", async () => {
    const saleId = await sellInBrowser([['Kopi Susu', 3]]);
    const expected = await expectedReceipt(saleId, browserPrinterSettings);
    const printed = await printer.nextPrint(expected.length, browserAlert);
    assert.deepEqual(paper(printed), paper(expected));
    assert.deepEqual(printed, expected);
    assertOnPaper(paper(printed), [
      ...designLines,
      columns('3 x Rp 12.500', 'Rp 37.500', 48),
      `<bold>${columns('TOTAL', 'Rp 37.500', 48)}`,
    ]);
  });
});
