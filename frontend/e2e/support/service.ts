import { spawn, type ChildProcess, type ChildProcessByStdio } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import type { Readable } from "node:stream";
import { DIST_DIR, requireBuiltClient, serviceBinary } from "./paths";

// Starts the real tavelo-service on free loopback ports with a throw-away data directory.

export interface RunningService {
  /** API origin: REST at its root, sign-in under /auth. */
  apiOrigin: string;
  /** Web edition origin: the built client at "/", REST under /api. */
  webOrigin: string;
  dataDir: string;
  stop(): Promise<void>;
}

export interface ServiceOptions {
  args?: string[];
  env?: Record<string, string>;
}

const LISTENING = /^tavelo-service listening api=(\S+) web=(\S+)$/;
const START_TIMEOUT_MS = 30_000;
const STOP_GRACE_MS = 5_000;

function waitForExit(child: ChildProcess, ms: number): Promise<boolean> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(true);
  return new Promise((done) => {
    const timer = setTimeout(() => done(false), ms);
    child.once("exit", () => {
      clearTimeout(timer);
      done(true);
    });
  });
}

type ServiceProcess = ChildProcessByStdio<null, Readable, Readable>;

function waitForListening(child: ServiceProcess, stderr: () => string) {
  return new Promise<{ apiOrigin: string; webOrigin: string }>((resolve, reject) => {
    const fail = (why: string) => reject(new Error(`tavelo-service ${why}\n${stderr()}`));
    const timer = setTimeout(() => fail("did not report its ports in time"), START_TIMEOUT_MS);
    child.once("error", (error) => fail(`could not start: ${error.message}`));
    child.once("exit", (code, signal) => fail(`exited early (${code ?? signal})`));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const [, apiOrigin, webOrigin] = LISTENING.exec(line.trim()) ?? [];
      if (!apiOrigin || !webOrigin) return;
      clearTimeout(timer);
      resolve({ apiOrigin, webOrigin });
    });
  });
}

export async function startService(options: ServiceOptions = {}): Promise<RunningService> {
  requireBuiltClient();
  const dataDir = await mkdtemp(join(tmpdir(), "tavelo-e2e-"));
  const args = [
    "--data-dir",
    dataDir,
    "--web-root",
    DIST_DIR,
    "--api-port",
    "0",
    "--web-port",
    "0",
  ];
  const child: ServiceProcess = spawn(serviceBinary(), [...args, ...(options.args ?? [])], {
    env: { ...process.env, ...options.env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let errors = "";
  child.stderr.on("data", (chunk: Buffer) => {
    errors = (errors + chunk.toString()).slice(-4000);
  });

  const stop = async () => {
    if (!(await waitForExit(child, 0))) {
      child.kill("SIGTERM");
      if (!(await waitForExit(child, STOP_GRACE_MS))) {
        child.kill("SIGKILL");
        await waitForExit(child, STOP_GRACE_MS);
      }
    }
    await rm(dataDir, { recursive: true, force: true });
  };

  try {
    const origins = await waitForListening(child, () => errors);
    return { ...origins, dataDir, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
