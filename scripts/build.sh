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
# A compiler cache, where the machine has one, makes rebuilds of a fresh clone cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A product build unless the caller turns the development switches on (scripts/test.sh does).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_DEVELOPMENT_SWITCHES=OFF \
  "${launcher[@]}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
