#!/usr/bin/env bash
# Client benchmark: first render of the summary screen for a store of 100,000 sales and 10,000
# expenses, against fetching the same summary document.
# usage: bench/client/summary_run.sh [build-dir] [sales] [expenses] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
node "$root/bench/client/summary_render_bench.mjs" "$build/service/tavelo-service" "$root/frontend/dist" \
  "${2:-100000}" "${3:-10000}" "${4:-5}"
