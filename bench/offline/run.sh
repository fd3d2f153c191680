#!/usr/bin/env bash
# Offline layer: local sale write and local page answer against the bare IndexedDB floor, in
# headless Chromium. usage: bench/offline/run.sh [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$root/frontend/node_modules/.bin/esbuild" "$root/bench/offline/offlinePage.ts" --bundle \
  --format=esm --log-level=warning --outfile="$out/bench.js" \
  --define:import.meta.env='{"VITE_TAVELO_API_BASE":"http://127.0.0.1:9"}'
node "$root/bench/offline/offline_bench.mjs" "$out/bench.js" "$root/frontend" "${1:-15}"
