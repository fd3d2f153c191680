#!/usr/bin/env bash
# Offline layer over 2,000 products and a history of 2,000, 20,000 and 100,000 sales: the local
# sale write against a bare IndexedDB floor (one transaction putting one sale and one product
# record) measured in the same run, and the local page answer, in headless Chromium and
# in the desktop host (WebKitGTK under Xvfb with a D-Bus session, driven by WebKitWebDriver);
# then the host's first download of 2,000 products and 20,000 sales from the real service, in ms
# per 1,000 rows.
# Prints each measure as median [25th-75th percentile] of the rounds.
# The host accepts --automation only when built with the development switches:
#   scripts/build.sh -DTAVELO_DEVELOPMENT_SWITCHES=ON
# The service, the page server, the driver and the host's print agent all take free ports, so
# it runs beside the host's end to end tests without their lock.
# usage: bench/offline/run.sh [build-dir] [rounds] [download-rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
command -v WebKitWebDriver >/dev/null || { echo "offline bench: WebKitWebDriver is missing (webkit2gtk-driver)" >&2; exit 1; }
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  node "$root/bench/offline/offline_bench.mjs" "$build/service/tavelo-service" "$root/frontend/dist" \
  "$build/host/tavelo_desktop" "${2:-15}" "${3:-3}"
