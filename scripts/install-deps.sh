#!/usr/bin/env bash
# Installs every Debian and npm package the product needs to build, run and test.
# Idempotent: it only calls apt-get when a package is missing and npm only when a
# lock file changed since the last install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

debian_packages=(
  build-essential cmake pkg-config git ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver libbluetooth-dev
  libbrotli-dev brotli nlohmann-json3-dev libcpp-httplib-dev libssl-dev openssl
  libsqlite3-dev sqlite3 libsodium-dev
  postgresql libpq-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev libc++-16-dev libc++abi-16-dev
  clang-tidy-16
  xvfb xauth dbus dbus-x11 xdg-utils desktop-file-utils python3-dbusmock
  chromium fonts-dejavu-core
  wrk hyperfine curl procps
  nodejs npm
)

missing=()
for pkg in "${debian_packages[@]}"; do
  if [ "$pkg" = nodejs ] || [ "$pkg" = npm ]; then
    # A machine may already carry a newer Node.js from another source.
    command -v "${pkg/nodejs/node}" >/dev/null 2>&1 && continue
  fi
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, one install per lock file, skipped while the lock file is unchanged.
for dir in frontend; do
  [ -f "$root/$dir/package-lock.json" ] || continue
  stamp="$root/$dir/node_modules/.install-stamp"
  sum=$(sha256sum "$root/$dir/package-lock.json" | cut -d' ' -f1)
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$sum" ]; then
    echo "install-deps: npm ci in $dir"
    (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$sum" > "$stamp"
  fi
done
