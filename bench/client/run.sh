#!/usr/bin/env bash
# Client benchmark: exporting 20,000 sales from the transactions screen to each format.
# usage: bench/client/run.sh [build-dir] [sales] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
node "$root/bench/client/export_bench.mjs" "$build/service/tavelo-service" "$root/frontend/dist" \
  "${2:-20000}" "${3:-3}"
