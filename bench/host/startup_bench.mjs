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

// PSS of each process of the tree by its name, split into anonymous and file-backed pages.
function pssByProcess(pids) {
  const processes = [];
  for (const pid of pids) {
    try {
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      const name = fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
      processes.push({ name, pss: field('Pss'), anon: field('Pss_Anon'), file: field('Pss_File') });
    } catch {
      // kernel threads or ended processes
    }
  }
  return processes;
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
  const marks = [];
  let timeline = null;
  try {
    const paintedAt = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${bin}: no first paint within 60 s`)), 60000);
      child.once('exit', (code) => reject(new Error(`${bin} exited with ${code}`)));
      readline.createInterface({ input: child.stdout }).on('line', (line) => {
        const mark = /^startup-mark ([\d.]+) (.*)$/.exec(line);
        if (mark) marks.push({ at: Number(mark[1]) - started, text: mark[2] });
        const page = /^startup-timeline (.*)$/.exec(line);
        if (page) timeline = JSON.parse(page[1]);
        const match = /^first-paint ([\d.]+)/.exec(line);
        if (match) {
          clearTimeout(timer);
          resolve(Number(match[1]));
        }
      });
    });
    await new Promise((r) => setTimeout(r, settleMs));
    const tree = pssByProcess(descendants(child.pid));
    const pageMarks = [];
    if (timeline) {
      for (const [name, at] of Object.entries(timeline.phases)) pageMarks.push({ at: at - started, text: `page ${name}` });
      pageMarks.push({ at: paintedAt - started, text: 'page first screen painted' });
    }
    return {
      firstPaintMs: paintedAt - started,
      pssKiB: tree.reduce((sum, p) => sum + p.pss, 0),
      processes: tree.length,
      tree,
      steps: [...marks, ...pageMarks].sort((a, b) => a.at - b.at),
    };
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
// Where the time and memory go, from each program's median round (by first paint): its
// start-up steps in ms since spawn and its processes' PSS (the machine may be shared: read
// them as proportions).
const mib = (kib) => (kib / 1024).toFixed(1).padStart(6);
for (const [name, runs] of [['host', host], ['bare', bare]]) {
  const sorted = [...runs].sort((a, b) => a.firstPaintMs - b.firstPaintMs);
  const run = sorted[Math.floor(sorted.length / 2)];
  console.log(`${name} breakdown (round with the median first paint, ${run.firstPaintMs.toFixed(0)} ms)`);
  for (const step of run.steps) console.log(`  ${step.at.toFixed(0).padStart(6)} ms  ${step.text}`);
  for (const p of run.tree) {
    console.log(`  ${p.name.padEnd(16)} PSS ${mib(p.pss)} MiB (anonymous ${mib(p.anon)}, files ${mib(p.file)})`);
  }
}
console.log(`  first paint ratio ${paintRatio.toFixed(3)} (goal <= 1.1)`);
console.log(`  PSS ratio ${pssRatio.toFixed(3)} (goal <= 1.1)`);
