#!/usr/bin/env bash
# Desktop host end to end: the real host (automation allowed by --automation) driven by
# WebKitWebDriver under Xvfb, with a D-Bus session for single-instance hand-over, against the
# real service on its default ports.
# In a private network namespace (unshare -n) give loopback a default route too
# (`ip route add default dev lo`): without any route WebKitGTK reports navigator.onLine false,
# so the host's offline layer works from the device and answers the store list with
# "Halaman ini belum tersedia offline", and the page shows "Toko belum dapat dibuka".
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export TAVELO_HOST_BIN=${TAVELO_HOST_BIN:-"$root/build/host/tavelo_desktop"}
export TAVELO_SERVICE_BIN=${TAVELO_SERVICE_BIN:-"$root/build/service/tavelo-service"}
export TAVELO_CLIENT_DIST=${TAVELO_CLIENT_DIST:-"$root/frontend/dist"}
for bin in "$TAVELO_HOST_BIN" "$TAVELO_SERVICE_BIN"; do
  [ -x "$bin" ] || { echo "host e2e: $bin is missing; build first (scripts/build.sh -DTAVELO_DEVELOPMENT_SWITCHES=ON, as scripts/test.sh does)" >&2; exit 1; }
done
command -v WebKitWebDriver >/dev/null || { echo "host e2e: WebKitWebDriver is missing (webkit2gtk-driver)" >&2; exit 1; }
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  node --test --test-concurrency=1 "$root"/host/tests/e2e/*.test.mjs
