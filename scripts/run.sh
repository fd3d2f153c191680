#!/usr/bin/env bash
# Runs the product: the service on its embedded SQLite default, and the desktop host
# pointed at it where a display exists; without a display, the web edition's URL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"

data_dir=${TAVELO_DATA_DIR:-"$root/.data"}
mkdir -p "$data_dir"
"$root/build/service/tavelo-service" --data-dir "$data_dir" --web-root "$root/frontend/dist" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null' EXIT INT TERM

web_url="http://127.0.0.1:${TAVELO_WEB_PORT:-8781}/"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: opening the desktop host (the web edition is also at $web_url)"
  "$root/build/host/tavelo_desktop"
else
  echo "run: no display found, so the desktop host cannot open its window."
  echo "run: the web edition is at $web_url  (Ctrl+C stops the service)"
  wait "$service_pid"
fi
