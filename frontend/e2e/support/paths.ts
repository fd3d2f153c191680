import { existsSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const FRONTEND_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const DIST_DIR = resolve(FRONTEND_DIR, "dist");

export function serviceBinary(): string {
  return resolve(FRONTEND_DIR, process.env.TAVELO_SERVICE_BIN ?? "../build/service/tavelo-service");
}

export function requireBuiltClient(): void {
  if (!existsSync(resolve(DIST_DIR, "index.html"))) {
    throw new Error(`No client build in ${DIST_DIR}: run "npm run build" first`);
  }
}
