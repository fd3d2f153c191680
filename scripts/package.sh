#!/usr/bin/env bash
# Builds the Debian package of the desktop host with Debian's own tools (dpkg-shlibdeps for the
# library dependencies, dpkg-deb for the archive): the product build of tavelo_desktop, which
# carries the client's asset table and the print agent, the desktop entry that handles tavelo:
# links, and the icon. Output: build-package/tavelo_<version>_<arch>.deb (its path is printed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

# TAVELO_CLIENT_DIST names a client build to take as it is (scripts/test.sh has just built it).
dist=${TAVELO_CLIENT_DIST:-}
if [ -z "$dist" ]; then
  echo "package: client"
  (cd frontend && npm run --silent build)
  dist="$root/frontend/dist"
fi

echo "package: desktop host (product build)"
out="$root/build-package"
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DTAVELO_DEVELOPMENT_SWITCHES=OFF \
  -DTAVELO_CLIENT_DIST="$dist" >/dev/null
cmake --build "$out" --target tavelo_desktop -j"$(nproc)"

version=$(sed -n 's/^project(tavelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
stage="$out/deb/tavelo"
rm -rf "$stage"
install -D -m 0755 -s "$out/host/tavelo_desktop" "$stage/usr/bin/tavelo_desktop"
install -D -m 0644 host/packaging/studio.orvel.tavelo.desktop \
  "$stage/usr/share/applications/studio.orvel.tavelo.desktop"
install -D -m 0644 frontend/public/tavelo-icon.svg \
  "$stage/usr/share/icons/hicolor/scalable/apps/studio.orvel.tavelo.svg"

# dpkg-shlibdeps reads the package list of a source tree; a minimal one is enough.
shlibs_dir="$out/deb/shlibs"
mkdir -p "$shlibs_dir/debian"
printf 'Source: tavelo\n\nPackage: tavelo\nArchitecture: any\n' > "$shlibs_dir/debian/control"
libraries=$(cd "$shlibs_dir" && dpkg-shlibdeps -O "$stage/usr/bin/tavelo_desktop" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')

mkdir -p "$stage/DEBIAN"
# desktop-file-utils registers the entry's tavelo: handler (its trigger refreshes the MIME
# cache of /usr/share/applications) on install and forgets it on removal.
cat > "$stage/DEBIAN/control" <<CONTROL
Package: tavelo
Version: $version
Architecture: $arch
Maintainer: orvel studio
Section: misc
Priority: optional
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $libraries, desktop-file-utils
Recommends: xdg-utils
Description: Tavelo desktop shell
 Point of sale and shop bookkeeping for small shops: the desktop window that serves the
 Tavelo client from its own executable, prints receipts on Bluetooth thermal printers through
 its print agent on 127.0.0.1:47821 and finishes Google sign-in through tavelo: links.
CONTROL

deb="$out/tavelo_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "$deb"
