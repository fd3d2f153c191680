// Printing through the real desktop host: pseudo-terminals named like bound Bluetooth serial
// ports stand in for two printers; the page drives them through the bridge commands and a
// browser-side client through the print agent's HTTP listener, both on the same connection.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { hostEnvironment } from './hostEnvironment.mjs';
import { startPtyPrinter } from './ptyPrinter.mjs';
import { webOrigin } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const hostBin = process.env.TAVELO_HOST_BIN;
const appOrigin = 'tavelo-app://localhost';
const coldPreamble = Array(64).fill(0);

let temp;
let devices;
let driver;
let agentBase;
const printers = [];

// What the host lists for a stand-in printer at <devices>/<entry>.
const recordOf = (printer) => ({
  id: path.join(devices, printer.entry),
  name: `Printer Bluetooth (${printer.entry})`,
  connection: 'Bluetooth',
});

function invoke(command, args) {
  return driver.run('return window.__TAVELO__.invoke(args[0], args[1]);', command, args);
}

async function agent(method, route, body, origin = webOrigin) {
  const response = await fetch(agentBase + route, {
    method,
    headers: { Origin: origin, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
    signal: AbortSignal.timeout(30000),
  });
  return { status: response.status, allowOrigin: response.headers.get('access-control-allow-origin'), body: await response.json() };
}

const text = (value) => [...Buffer.from(value, 'latin1')];
// Initialise, a line with CR LF and bytes a cooked terminal would alter, then a full cut.
const receiptFromPage = [0x1b, 0x40, ...text('Toko Maju\r\n'), 0x00, 0x7f, 0xff, 0x0a, 0x1d, 0x56, 0x00];
const receiptOverHttp = [0x1b, 0x61, 0x01, ...text('Terima kasih\n'), 0x03, 0x11, 0x13, 0x1d, 0x56, 0x42, 0x00];
const receiptCold = [0x1b, 0x40, ...text('Rp 15.000\n'), 0x04, 0x1a, 0x1c];

before(async () => {
  assert.ok(hostBin, 'TAVELO_HOST_BIN is not set');
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-printing-e2e-'));
  devices = path.join(temp, 'devices');
  fs.mkdirSync(devices);
  fs.writeFileSync(path.join(devices, 'ttyS0'), '');
  printers.push(await startPtyPrinter(devices, 'rfcomm0', temp));
  printers.push(await startPtyPrinter(devices, 'rfcomm1', temp));
  const agentPort = await freePort();
  agentBase = `http://127.0.0.1:${agentPort}`;
  driver = await WebDriver.start(
    hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(agentPort), TAVELO_DEVICE_DIR: devices }),
  );
  await driver.newSession(hostBin, ['--automation']);
  await driver.navigate(`${appOrigin}/`);
  await waitFor(() => driver.run("return document.readyState === 'complete';"), { what: 'the entry document' });
  await waitFor(async () => (await agent('GET', '/v1/status')).status === 200, { what: 'the print agent' });
});

after(async () => {
  await driver?.stop().catch(() => {});
  for (const printer of printers) printer.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('printing through the desktop host', () => {
  it('reports no connection before anything is connected, from the page and over HTTP', async () => {
    const idle = { ok: true, connected: false, printer: null };
    assert.deepEqual(await invoke('thermal_status'), idle);
    assert.deepEqual(await agent('GET', '/v1/status'), { status: 200, allowOrigin: webOrigin, body: idle });
  });

  it('lists the stand-in printers, and only those, on both sides', async () => {
    const records = printers.map(recordOf);
    assert.deepEqual(await invoke('list_thermal_printers'), records);
    assert.deepEqual((await agent('GET', '/v1/printers')).body, { ok: true, printers: records });
    const foreign = await agent('GET', '/v1/printers', undefined, 'https://evil.example');
    assert.deepEqual(foreign.body, { ok: false, error: 'Asal permintaan tidak diizinkan.' });
    assert.equal(foreign.status, 403);
  });

  it('connects from the page and reports the connection on both sides', async () => {
    const first = recordOf(printers[0]);
    assert.deepEqual(await invoke('connect_thermal', { printerId: first.id }), first);
    const connected = { ok: true, connected: true, printer: first };
    assert.deepEqual(await invoke('thermal_status'), connected);
    assert.deepEqual((await agent('GET', '/v1/status')).body, connected);
  });

  it('prints exactly the receipt bytes on the open connection, from the page and over HTTP', async () => {
    const [first, second] = printers;
    const { id } = recordOf(first);
    assert.equal(await invoke('print_thermal', { printerId: id, data: receiptFromPage }), null);
    assert.deepEqual(await first.nextPrint(receiptFromPage.length), receiptFromPage);

    // The browser-side client joins the same connection: no reopen, so still no preamble.
    assert.deepEqual((await agent('POST', '/v1/connect', { printerId: id })).body, {
      ok: true,
      printer: recordOf(first),
    });
    const printed = await agent('POST', '/v1/print', { printerId: id, data: receiptOverHttp });
    assert.deepEqual(printed, { status: 200, allowOrigin: webOrigin, body: { ok: true } });
    assert.deepEqual(await first.nextPrint(receiptOverHttp.length), receiptOverHttp);
    assert.deepEqual(first.received(), [...receiptFromPage, ...receiptOverHttp]);
    assert.deepEqual(second.received(), []);
  });

  it('opens another printer for a print, sending the settling zeros first, and switches to it', async () => {
    const [first, second] = printers;
    assert.equal(await invoke('print_thermal', { printerId: recordOf(second).id, data: receiptCold }), null);
    const expected = [...coldPreamble, ...receiptCold];
    assert.deepEqual(await second.nextPrint(expected.length), expected);
    assert.deepEqual(first.received(), [...receiptFromPage, ...receiptOverHttp]);
    const switched = { ok: true, connected: true, printer: recordOf(second) };
    assert.deepEqual(await invoke('thermal_status'), switched);
    assert.deepEqual((await agent('GET', '/v1/status')).body, switched);
  });
});
