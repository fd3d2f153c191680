#!/usr/bin/env bash
# Desktop host benchmarks: asset serving against a bare Brotli decode, then start-up to
# first paint and memory against a bare WebKitGTK window (under Xvfb with a D-Bus session,
# rounds alternating), with each program's start-up steps and per-process PSS.
# usage: bench/host/run.sh [build-dir] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
rounds=${2:-5}
"$build/bench/host/host_asset_serve_bench"
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  node "$root/bench/host/startup_bench.mjs" "$build/host/tavelo_desktop" \
  "$build/bench/host/host_bare_webview" "$rounds"
