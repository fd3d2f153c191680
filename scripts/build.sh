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
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
