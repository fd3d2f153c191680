// The start-up report the benchmark reads: the real host started with --report-first-paint
// prints its start-up steps, each asset it serves, the first paint and the page's timeline.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { hostEnvironment } from './hostEnvironment.mjs';
import { freePort } from './webdriver.mjs';

const hostBin = process.env.TAVELO_HOST_BIN;
const dist = process.env.TAVELO_CLIENT_DIST;

let temp;
const lines = [];

// Runs the host until it has printed the page's timeline, keeping every line it printed.
async function runReportingHost() {
  const env = hostEnvironment(temp, {
    TAVELO_PRINT_AGENT_PORT: String(await freePort()),
    TAVELO_DEVICE_DIR: temp,
    // No session bus: this start must not hand over to another test file's window.
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(temp, 'no-session-bus')}`,
  });
  const child = spawn(hostBin, ['--report-first-paint'], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no start-up timeline within 60 s')), 60000);
      child.once('exit', (code) => reject(new Error(`host exited with ${code}`)));
      readline.createInterface({ input: child.stdout }).on('line', (line) => {
        lines.push(line);
        if (line.startsWith('startup-timeline ')) {
          clearTimeout(timer);
          resolve();
        }
      });
    });
  } finally {
    child.kill('SIGTERM');
    await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
  }
}

const marks = () =>
  lines
    .map((line) => /^startup-mark ([\d.]+) (\S+)(?: (.*))?$/.exec(line))
    .filter(Boolean)
    .map(([, at, name, detail]) => ({ at: Number(at), name, detail }));

describe('start-up report', () => {
  before(async () => {
    temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-startup-report-'));
    await runReportingHost();
  });
  after(() => fs.rmSync(temp, { recursive: true, force: true }));

  it('prints the host start-up steps in the order they happen', () => {
    const steps = marks().filter((mark) => mark.name !== 'asset-served');
    assert.deepEqual(steps.map((mark) => mark.name), [
      'process-entered',
      'print-agent-started',
      'gtk-ready',
      'application-activated',
      'web-view-created',
      'window-shown',
    ]);
    for (let i = 1; i < steps.length; i += 1) assert.ok(steps[i].at >= steps[i - 1].at, steps[i].name);
  });

  it('prints each served asset with its decompressed size, after the window is shown', () => {
    const shown = marks().find((mark) => mark.name === 'window-shown').at;
    const served = marks().filter((mark) => mark.name === 'asset-served');
    const entryModule = /src="(\/assets\/index-[^"]+\.js)"/.exec(fs.readFileSync(path.join(dist, 'index.html'), 'utf8'))[1];
    for (const file of ['/index.html', entryModule]) {
      const mark = served.find((entry) => entry.detail.startsWith(`${file} `));
      assert.ok(mark, `${file} was not reported`);
      assert.ok(mark.at >= shown);
      assert.match(mark.detail, new RegExp(` bytes=${fs.statSync(path.join(dist, file)).size} decode_ms=[\\d.]+$`));
    }
  });

  it('prints the first paint and the page timeline that led to it', () => {
    const paint = Number(/^first-paint ([\d.]+)$/.exec(lines.find((line) => line.startsWith('first-paint ')))[1]);
    const timeline = JSON.parse(lines.find((line) => line.startsWith('startup-timeline ')).slice(17));
    const phases = timeline.phases;
    assert.ok(marks().find((mark) => mark.name === 'window-shown').at <= phases['navigation-start']);
    assert.ok(phases['navigation-start'] <= phases['document-received']);
    assert.ok(phases['document-received'] <= phases['dom-content-loaded']);
    assert.ok(phases['dom-content-loaded'] <= phases['load-finished']);
    assert.ok(paint >= phases['first-contentful-paint']);
    assert.ok(phases['first-contentful-paint'] >= phases['document-received']);
    assert.ok(Math.abs(timeline.paint - paint) < 0.001);
  });

  it('counts the sign-in screen of a fresh start as its first paint, not the loading screen before it', () => {
    const timeline = JSON.parse(lines.find((line) => line.startsWith('startup-timeline ')).slice(17));
    assert.equal(timeline.screen.path, '/login');
    assert.match(timeline.screen.text, /Masuk ke tavelo untuk melanjutkan/);
    assert.doesNotMatch(timeline.screen.text, /Memuat/);
  });
});
