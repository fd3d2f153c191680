// A stand-in Bluetooth printer: host/tests/tools/pty_printer links a pseudo-terminal into the
// host's device directory and copies every byte the host writes to it into a capture file.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { waitFor } from './webdriver.mjs';

const ptyPrinterBin =
  process.env.TAVELO_PTY_PRINTER_BIN ?? path.join(path.dirname(process.env.TAVELO_HOST_BIN ?? ''), 'tests', 'pty_printer');

export async function startPtyPrinter(devices, entry, captureDir) {
  if (!fs.existsSync(ptyPrinterBin)) throw new Error(`${ptyPrinterBin} is missing; build the pty_printer target`);
  const capture = path.join(captureDir, `${entry}.bin`);
  const child = spawn(ptyPrinterBin, [path.join(devices, entry), capture], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = once(child, 'exit').then(([code]) => {
    throw new Error(`pty_printer exited with ${code}`);
  });
  const [line] = await Promise.race([once(readline.createInterface({ input: child.stdout }), 'line'), exited]);
  if (!/^\/dev\/pts\/\d+$/.test(line)) throw new Error(`pty_printer printed "${line}", not its device`);
  const received = () => [...fs.readFileSync(capture)];
  let taken = 0;
  return {
    entry,
    /** Every byte the printer has received so far. */
    received,
    /**
     * The bytes of the next print: waits until `count` bytes have come in since the last one,
     * then hands over all that came. `explain` names what went wrong while nothing comes
     * (for example the page's error text), so a failed print does not read as a bare time-out.
     */
    async nextPrint(count, explain = async () => 'nothing printed yet') {
      const bytes = await waitFor(
        async () => {
          const all = received();
          if (all.length - taken >= count) return all.slice(taken);
          throw new Error(`${all.length - taken} of ${count} bytes; ${await explain()}`);
        },
        { what: `a print of ${count} bytes on ${entry}`, timeoutMs: 30000 },
      );
      taken += bytes.length;
      return bytes;
    },
    stop() {
      child.kill();
    },
  };
}
