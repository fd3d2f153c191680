#!/usr/bin/env bash
# Installs the desktop host's Debian package (as root), checks its files and the tavelo: scheme
# registration, runs the installed host once (a window under Xvfb, then a tavelo: link handed to
# it through xdg-open, which must reach the running window's page) and removes the package again. Argument: the .deb (default: the one
# scripts/package.sh builds).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
deb=${1:-$(ls "$root"/build-package/tavelo_*.deb 2>/dev/null | head -n1)}
[ -f "$deb" ] || { echo "package check: no package; build it with scripts/package.sh" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "package check: installing needs root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' tavelo 2>/dev/null | grep -q "ok installed"; then
  echo "package check: tavelo is already installed here; not touching it" >&2
  exit 1
fi

fail() { echo "package check: $*" >&2; exit 1; }
work=$(mktemp -d)
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
  dpkg --purge tavelo >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

dpkg -i "$deb" >/dev/null
entry=/usr/share/applications/studio.orvel.tavelo.desktop
for file in /usr/bin/tavelo_desktop "$entry" /usr/share/icons/hicolor/scalable/apps/studio.orvel.tavelo.svg; do
  dpkg -L tavelo | grep -qx "$file" || fail "$file is not in the package"
  [ -s "$file" ] || fail "$file was not installed"
done
[ -x /usr/bin/tavelo_desktop ] || fail "the host is not executable"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -q '^x-scheme-handler/tavelo=\(.*;\)\?studio.orvel.tavelo.desktop;' /usr/share/applications/mimeinfo.cache ||
  fail "tavelo: links are not registered in the MIME cache"

# A user of its own, so nobody's settings or running host take part.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export TAVELO_PRINT_AGENT_PORT=0
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
handler=$(xdg-mime query default x-scheme-handler/tavelo)
[ "$handler" = studio.orvel.tavelo.desktop ] || fail "xdg-mime names '$handler' for tavelo: links"

# The product refuses the development switches.
if /usr/bin/tavelo_desktop --automation 2>"$work/refused.txt"; then fail "the installed host accepted --automation"; fi
grep -q -- "--automation is only available in development builds" "$work/refused.txt" ||
  fail "no clear refusal of --automation: $(cat "$work/refused.txt")"

# The link below reaches the page only if the running window takes it: the page then finds the
# link's state in the host's OAuth state store and asks the API base whether the link's token
# is good. A stand-in for the API base records that question.
state=3f2c7a9e-1b4d-4c8e-9a6f-0d2e5b7c1a93
mkdir -p "$XDG_DATA_HOME/studio.orvel.tavelo"
echo "$(date +%s) $state" > "$XDG_DATA_HOME/studio.orvel.tavelo/oauth-state.txt"
cat > "$work/api-stand-in.py" <<'API'
import http.server, sys

class TokenChecks(http.server.BaseHTTPRequestHandler):
    def cors(self):
        self.send_header("Access-Control-Allow-Origin", self.headers.get("Origin") or "*")
        self.send_header("Access-Control-Allow-Headers", "authorization, accept, content-type")
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")

    def do_OPTIONS(self):
        self.send_response(204)
        self.cors()
        self.end_headers()

    def do_GET(self):
        with open(sys.argv[1], "a") as checks:
            checks.write(f"{self.path} {self.headers.get('Authorization', '')}\n")
        self.send_response(401)
        self.cors()
        self.end_headers()

    def log_message(self, *args):
        pass

http.server.HTTPServer(("127.0.0.1", 8780), TokenChecks).serve_forever()
API

cat > "$work/run-once.sh" <<'RUN'
set -euo pipefail
/usr/bin/python3 "$work/api-stand-in.py" "$work/token-checks.txt" &
api=$!
trap 'kill $api 2>/dev/null || true' EXIT
/usr/bin/tavelo_desktop &
host=$!
owner() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner studio.orvel.tavelo 2>/dev/null; }
for _ in $(seq 1 200); do
  [ "$(owner)" = "(true,)" ] && break
  kill -0 "$host" 2>/dev/null || { echo "the installed host ended at start" >&2; exit 1; }
  sleep 0.1
done
[ "$(owner)" = "(true,)" ] || { echo "the installed host never took its name on the session bus" >&2; exit 1; }
# xdg-open starts the installed handler, which hands the link to the running window and ends.
installed_hosts() {
  local count=0 exe
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = /usr/bin/tavelo_desktop ] && count=$((count + 1))
  done
  echo "$count"
}
timeout 30 xdg-open 'tavelo://oauth/callback?token=package-check&state=3f2c7a9e-1b4d-4c8e-9a6f-0d2e5b7c1a93'
for _ in $(seq 1 100); do [ "$(installed_hosts)" = 1 ] && break; sleep 0.1; done
[ "$(installed_hosts)" = 1 ] || { echo "the link started a second window instead of reaching the first" >&2; exit 1; }
kill -0 "$host" || { echo "the running host ended when the link arrived" >&2; exit 1; }
reached() { grep -qx '/users/me Bearer package-check' "$work/token-checks.txt" 2>/dev/null; }
for _ in $(seq 1 300); do reached && break; sleep 0.1; done
reached || { echo "the link never reached the running window's page" >&2; exit 1; }
kill "$host"
wait "$host" 2>/dev/null || true
RUN
# In a network namespace of its own where the machine allows one, so the API stand-in's port
# cannot meet another program's.
export work
run_once=(dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run-once.sh")
if command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  unshare -n bash -c 'ip link set lo up && "$@"' run-once "${run_once[@]}" ||
    fail "the installed host did not run"
else
  "${run_once[@]}" || fail "the installed host did not run"
fi

dpkg --purge tavelo >/dev/null
for file in /usr/bin/tavelo_desktop "$entry"; do
  [ ! -e "$file" ] || fail "$file is left after removal"
done
if grep -q '^x-scheme-handler/tavelo=' /usr/share/applications/mimeinfo.cache 2>/dev/null; then
  fail "tavelo: links are still registered after removal"
fi
echo "package check: installed, registered, ran and removed cleanly"
