#!/usr/bin/env bash
# Service benchmarks on both backends, side by side: sales per second (p50/p99) through the real
# service against bare inserts of the same rows at the same durability, the transactions page at
# 100,000 sales with and without a search and date bounds, and the summary document at 100,000
# sales; each on the embedded SQLite database and on a throw-away PostgreSQL cluster. The service
# reaches PostgreSQL as a service on the database's own machine does, through the server's Unix
# socket, and once more over TCP on the loopback address, where the kernel's TCP path adds to
# every round trip. Then many stores on PostgreSQL: sellers over 1, 8 and 1,000 stores on one and
# two instances, with the database one network hop away (through a proxy that holds every chunk
# 0.5 ms each way) beside the same on loopback. Every benchmark runs BENCH_RUNS times (3 unless set) on each, the backends
# taking turns so that a change in the machine's load falls on all; the table shows each
# figure's median and its spread (lowest-highest) over the runs.
# usage: bench/service/run.sh [build-dir] [sales] [clients]
# STORES_SECONDS and STORES_WARM_UP set the many-stores phases' measured and warm-up seconds
# (8 and 2 unless set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
sales=${2:-2000}
clients=${3:-8}
runs=${BENCH_RUNS:-3}
work=$(mktemp -d /tmp/tavelo-bench-XXXXXX)

# Beside the figures, not inside them: the cluster's owner must reach its directory.
cluster=$(mktemp -d /tmp/tavelo-bench-cluster-XXXXXX)
cleanup() {
  "$root/scripts/postgres_cluster.sh" stop "$cluster"
  rm -rf "$work"
}
trap cleanup EXIT
postgres_tcp=$("$root/scripts/postgres_cluster.sh" start "$cluster")
# libpq takes a host starting with "/" as the directory of the server's socket; the port
# names the socket file in it.
postgres_socket=${postgres_tcp/127.0.0.1/${cluster//\//%2F}}

backends="sqlite postgres-socket postgres-tcp"
failed=
for backend in $backends; do touch "$work/$backend.tsv"; done
for run in $(seq 1 "$runs"); do
  for backend in $backends; do
    case $backend in
      sqlite) database=sqlite ;;
      postgres-socket) database=$postgres_socket ;;
      postgres-tcp) database=$postgres_tcp ;;
    esac
    echo "-- run $run of $runs, $backend"
    # A failed benchmark leaves its figures out of the table and fails the run at the end.
    "$build/bench/service/service_sales_bench" --database "$database" \
      --figures "$work/$backend.tsv" "$sales" "$clients" || failed=yes
    "$build/bench/service/service_summary_bench" --database "$database" \
      --figures "$work/$backend.tsv" || failed=yes
  done
done

# "median (lowest-highest)" of one measure over a backend's runs.
spread() {
  awk -F'\t' -v m="$2" '$1 == m { print $2 }' "$1" | sort -g | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.2f (%.2f-%.2f)", median, v[1], v[NR]
    }'
}
echo
echo "== service on both backends: median (lowest-highest) of $runs runs"
row='%-48s %-26s %-26s %-26s %s\n'
# shellcheck disable=SC2059
printf "$row" measure SQLite "PostgreSQL, socket" "PostgreSQL, TCP" goal
cut -f1,3 "$work/sqlite.tsv" "$work/postgres-socket.tsv" "$work/postgres-tcp.tsv" |
  awk '!seen[$0]++' |
  while IFS=$'\t' read -r measure goal; do
    # shellcheck disable=SC2059
    printf "$row" "$measure" "$(spread "$work/sqlite.tsv" "$measure")" \
      "$(spread "$work/postgres-socket.tsv" "$measure")" \
      "$(spread "$work/postgres-tcp.tsv" "$measure")" "$goal"
  done

touch "$work/stores-hop.tsv" "$work/stores-loopback.tsv"
for run in $(seq 1 "$runs"); do
  echo "-- run $run of $runs, many stores"
  "$build/bench/service/service_stores_bench" --database "$postgres_tcp" \
    --figures "$work/stores-hop.tsv" --loopback-figures "$work/stores-loopback.tsv" \
    "${STORES_SECONDS:-8}" "${STORES_WARM_UP:-2}" || failed=yes
done
echo
echo "== many stores on PostgreSQL, two instances: median (lowest-highest) of $runs runs"
row='%-56s %-28s %-28s %s\n'
# shellcheck disable=SC2059
printf "$row" measure "one hop away (0.5 ms each way)" "loopback" goal
cut -f1,3 "$work/stores-hop.tsv" | awk '!seen[$0]++' |
  while IFS=$'\t' read -r measure goal; do
    # shellcheck disable=SC2059
    printf "$row" "$measure" "$(spread "$work/stores-hop.tsv" "$measure")" \
      "$(spread "$work/stores-loopback.tsv" "$measure")" "$goal"
  done
if [ -n "$failed" ]; then
  echo "some benchmarks failed: their figures are missing above" >&2
  exit 1
fi
