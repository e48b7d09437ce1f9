#!/usr/bin/env bash
# Installs the Debian package with dpkg -i, runs the installed game and removes the package.
# CTest runs it (deb_test) on the package named by BERRY_DEB, which .ci/run builds with
# scripts/package and runs as root; without a package or root it exits 77, which CTest shows
# as skipped, with the reason.
# Usage: deb_test.sh [PACKAGE.deb]
set -euo pipefail
skip() { echo "deb_test: skipped: $*"; exit 77; }
fail() { echo "deb_test: $*" >&2; exit 1; }

given="${1:-${BERRY_DEB:-}}"
[ -n "$given" ] || skip "no package given (scripts/package makes one; pass it as BERRY_DEB)"
deb="$(realpath "$given")"
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || skip "$tool missing (run scripts/setup)"
done
if dpkg-query -W -f='${Status}' berry-run 2>/dev/null | grep -q "install ok installed"; then
    skip "a berry-run package is already installed here; it is left alone"
fi
[ -f "$deb" ] || fail "no package $deb"

# The libraries the game loads when first needed are not in its ELF dependencies.
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libsdl2-mixer-2.0-0 libcurl4; do
    grep -qw "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

tmp="$(mktemp -d)"
trap 'dpkg -r berry-run >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$tmp/dpkg.log")"

/usr/bin/berry-run --help >"$tmp/help.txt" || fail "berry-run --help failed"
grep -q "^Usage: berry-run" "$tmp/help.txt" || fail "unexpected help: $(head -3 "$tmp/help.txt")"
cd "$tmp"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/berry-run --headless --frames 60 \
    --data-dir "$tmp/data" --config-url https://127.0.0.1:9/ --screenshot "$tmp/shot.png" \
    >"$tmp/run.log" 2>&1 || fail "the installed game failed: $(tail -5 "$tmp/run.log")"
[ -s "$tmp/shot.png" ] || fail "no screenshot"
echo "deb_test: ok ($(dpkg-deb -f "$deb" Package Version | tr '\n' ' '))"
