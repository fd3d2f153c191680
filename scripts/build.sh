#!/usr/bin/env bash
# Builds the client (frontend/dist), then the service and the desktop host, which
# compiles frontend/dist into its asset table. Output: build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

if [ -f frontend/package.json ]; then
  echo "build: client"
  (cd frontend && npm run --silent build)
fi

echo "build: service and host"
# A product build unless the caller turns the development switches on (scripts/test.sh does).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_DEVELOPMENT_SWITCHES=OFF "$@" >/dev/null
cmake --build build -j"$(nproc)"
