#!/usr/bin/env bash
# Service benchmarks on both backends, side by side: sales per second (p50/p99) through the real
# service against bare inserts of the same rows at the same durability, the transactions page at
# 100,000 sales with and without a search and date bounds, and the summary document at 100,000
# sales; each on the embedded SQLite database and on a throw-away PostgreSQL cluster. Every
# benchmark runs BENCH_RUNS times (3 unless set) on each, the backends taking turns so that a
# change in the machine's load falls on both; the table shows each figure's median and its
# spread (lowest-highest) over the runs.
# usage: bench/service/run.sh [build-dir] [sales] [clients]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
sales=${2:-2000}
clients=${3:-8}
runs=${BENCH_RUNS:-3}
work=$(mktemp -d /tmp/tavelo-bench-XXXXXX)

# A cluster of our own on a free loopback port, as the postgres system user when run as root
# (PostgreSQL refuses to run as root), trusted on loopback only, with fsync on.
bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cluster=$(mktemp -d /tmp/tavelo-bench-cluster-XXXXXX)
[ "$(id -u)" -eq 0 ] && chown postgres: "$cluster"
stop() {
  as_owner "$bindir/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work" "$cluster"
}
trap stop EXIT
as_owner "$bindir/initdb" -D "$cluster/data" -U postgres -A trust --locale=C -E UTF8 >/dev/null
started=
for _ in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  if as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/log" -w start \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$cluster'" \
    >/dev/null 2>&1; then
    started=yes
    break
  fi
done
[ -n "$started" ] || { cat "$cluster/log" >&2; exit 1; }
postgres="postgresql://postgres@127.0.0.1:$port/postgres"

for run in $(seq 1 "$runs"); do
  for backend in sqlite postgres; do
    database=sqlite
    [ "$backend" = postgres ] && database=$postgres
    echo "-- run $run of $runs, $backend"
    "$build/bench/service/service_sales_bench" --database "$database" \
      --figures "$work/$backend.tsv" "$sales" "$clients"
    "$build/bench/service/service_summary_bench" --database "$database" \
      --figures "$work/$backend.tsv"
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
row='%-48s %-26s %-26s %s\n'
# shellcheck disable=SC2059
printf "$row" measure SQLite PostgreSQL goal
cut -f1,3 "$work/sqlite.tsv" "$work/postgres.tsv" | awk '!seen[$0]++' |
  while IFS=$'\t' read -r measure goal; do
    # shellcheck disable=SC2059
    printf "$row" "$measure" "$(spread "$work/sqlite.tsv" "$measure")" \
      "$(spread "$work/postgres.tsv" "$measure")" "$goal"
  done
