#!/usr/bin/env bash
# Runs every test: C++ unit and integration tests (ctest; the service tests once on SQLite and
# once, named postgres.*, on a throw-away PostgreSQL cluster ctest starts and removes), the
# client's lint (ESLint with its layer boundaries, and Prettier), client unit tests (vitest), the
# web edition end to end in headless Chromium, the desktop host end to end under Xvfb through
# WebKitGTK's WebDriver, the desktop package installed, checked and removed (as root), and short
# runs of the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The tested build accepts --automation, which the host end to end tests drive it with.
"$root/scripts/build.sh" -DTAVELO_DEVELOPMENT_SWITCHES=ON

export TAVELO_ROOT="$root"
export TAVELO_SERVICE_BIN="$root/build/service/tavelo-service"
export TAVELO_HOST_BIN="$root/build/host/tavelo_desktop"
failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: ok"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

stage "C++ tests" ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -f frontend/package.json ]; then
  stage "client lint" bash -c "cd frontend && npm run --silent lint"
  stage "client unit tests" bash -c "cd frontend && npm run --silent test"
  stage "web edition end to end" bash -c "cd frontend && npm run --silent e2e"
fi
if [ -x host/tests/e2e/run.sh ]; then
  stage "desktop host end to end" host/tests/e2e/run.sh
fi
stage "desktop package" bash -c "TAVELO_CLIENT_DIST=$root/frontend/dist scripts/package.sh && host/tests/package/check.sh"
stage "fuzz smoke runs" "$root/scripts/fuzz.sh" --smoke

if [ ${#failed[@]} -gt 0 ]; then
  echo "test: failed stages: ${failed[*]}"
  exit 1
fi
echo "test: all stages passed"
