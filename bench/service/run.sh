#!/usr/bin/env bash
# Service benchmark: sales per second (p50/p99) through the real service against bare SQLite
# inserts of the same rows at the same durability, then the transactions page at 100,000 sales
# with and without a search and date bounds, with its summary figures.
# usage: bench/service/run.sh [build-dir] [sales] [clients]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
"$build/bench/service/service_sales_bench" "${2:-2000}" "${3:-8}"
