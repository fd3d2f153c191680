// Start-up to first paint and memory (PSS of the whole process tree: the program, its
// WebKitWebProcess and WebKitNetworkProcess) of the desktop host with the client loaded,
// against a bare WebKitGTK window on a one-line custom-scheme page, alternating in one run.
// usage (under Xvfb and a D-Bus session): node startup_bench.mjs <host-bin> <bare-bin> [rounds]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const [hostBin, bareBin, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 5);
const settleMs = 3000;

const freePort = () =>
  new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

function descendants(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended while we looked
    }
  }
  const tree = [];
  const queue = [root];
  while (queue.length) {
    const pid = queue.shift();
    tree.push(pid);
    queue.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // kernel threads or ended processes
    }
  }
  return total;
}

async function measure(bin, args) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-startup-'));
  const env = {
    ...process.env,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    TAVELO_PRINT_AGENT_PORT: String(await freePort()),
    TAVELO_DEVICE_DIR: home,
  };
  const started = performance.timeOrigin + performance.now();
  const child = spawn(bin, args, { env, stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const paintedAt = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${bin}: no first paint within 60 s`)), 60000);
      child.once('exit', (code) => reject(new Error(`${bin} exited with ${code}`)));
      readline.createInterface({ input: child.stdout }).on('line', (line) => {
        const match = /^first-paint ([\d.]+)/.exec(line);
        if (match) {
          clearTimeout(timer);
          resolve(Number(match[1]));
        }
      });
    });
    await new Promise((r) => setTimeout(r, settleMs));
    const tree = descendants(child.pid);
    return { firstPaintMs: paintedAt - started, pssKiB: pssKiB(tree), processes: tree.length };
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    fs.rmSync(home, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const host = [];
const bare = [];
for (let round = 0; round < rounds; round += 1) {
  host.push(await measure(hostBin, ['--report-first-paint']));
  bare.push(await measure(bareBin, []));
}
const row = (name, runs) =>
  `  ${name.padEnd(6)} first paint ${median(runs.map((r) => r.firstPaintMs)).toFixed(0).padStart(6)} ms` +
  `   PSS ${(median(runs.map((r) => r.pssKiB)) / 1024).toFixed(1).padStart(7)} MiB` +
  `   (${runs[0].processes} processes)`;
console.log(`host start-up (median of ${rounds})`);
console.log(row('host', host));
console.log(row('bare', bare));
const paintRatio = median(host.map((r) => r.firstPaintMs)) / median(bare.map((r) => r.firstPaintMs));
const pssRatio = median(host.map((r) => r.pssKiB)) / median(bare.map((r) => r.pssKiB));
console.log(`  first paint ratio ${paintRatio.toFixed(3)} (goal <= 1.1)`);
console.log(`  PSS ratio ${pssRatio.toFixed(3)} (goal <= 1.1)`);
