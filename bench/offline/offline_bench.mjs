// Local sale write and local page answer of the offline layer in headless Chromium's
// IndexedDB, over 2,000 products and 20,000 transactions, as ratios to a bare IndexedDB
// read-modify-write and read of the same snapshot record measured in the same run.
// usage: node offline_bench.mjs <bundle.js> <frontend-dir> [rounds]
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const [bundle, frontend, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 15);
const require = createRequire(path.join(path.resolve(frontend), 'package.json'));
const { chromium } = require('playwright-core');

const page = '<!doctype html><meta charset="utf-8"><script type="module" src="/bench.js"></script>';
const server = http.createServer((request, response) => {
  if (request.url === '/bench.js') {
    response.writeHead(200, { 'content-type': 'text/javascript' });
    response.end(fs.readFileSync(bundle));
    return;
  }
  response.writeHead(200, { 'content-type': 'text/html' });
  response.end(page);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const tab = await browser.newPage();
  await tab.goto(origin);
  await tab.waitForFunction(() => typeof window.runOfflineBench === 'function');
  const result = await tab.evaluate(
    ([count]) => window.runOfflineBench(2000, 20000, count),
    [rounds],
  );
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`snapshot record: ${(result.bytes / 1e6).toFixed(1)} MB JSON, ${rounds} rounds, medians`);
  console.log(`local sale write   ${ms(result.write)}  floor ${ms(result.writeFloor)}  ratio ${(result.write / result.writeFloor).toFixed(2)}`);
  console.log(`local page answer  ${ms(result.answer)}  floor ${ms(result.answerFloor)}  ratio ${(result.answer / result.answerFloor).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
