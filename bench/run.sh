#!/usr/bin/env bash
# Runs every benchmark; each prints its measurement against a baseline taken in the same run,
# as a ratio. Builds first. usage: bench/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The offline benchmark drives the desktop host through WebDriver, which the host allows only
# with the development switches; they change nothing else in the host.
"$root/scripts/build.sh" -DTAVELO_DEVELOPMENT_SWITCHES=ON
build="$root/build"
echo "== service on SQLite and on PostgreSQL: sales, the sales page and the summary document"
"$root/bench/service/run.sh" "$build"
echo "== client: exporting the transactions list to CSV, XLSX and PDF"
"$root/bench/client/run.sh" "$build"
echo "== client: first render of the summary screen at 100,000 sales and 10,000 expenses"
"$root/bench/client/summary_run.sh" "$build"
echo "== print agent: warm print against the pacing floor, status round trips"
"$build/host/print_agent/bench/bench_print_agent"
echo "== desktop host: asset serving, start-up and memory"
"$root/bench/host/run.sh" "$build"
echo "== offline layer: local sale write and local page answer against the bare IndexedDB floor,"
echo "   in headless Chromium and the desktop host; the host's first download per 1,000 rows"
"$root/bench/offline/run.sh" "$build"
