#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the tree elsewhere and plays it from
# there; validates the desktop entry and the AppStream file it laid out.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/first/usr" >/dev/null
mv "$tmp/first" "$tmp/moved"
usr="$tmp/moved/usr"

for f in bin/berry-run share/berry-run/res/MainScene.csb share/berry-run/res/map/level10.tmx \
         "share/berry-run/res/Avengeance Mightiest Avenger.ttf" \
         share/berry-run/licenses/fonts-reggae.copyright \
         share/applications/berry-run.desktop share/metainfo/berry-run.metainfo.xml \
         share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/berry-run.png; do
    [ -f "$usr/$f" ] || fail "$f not installed"
done

desktop-file-validate "$usr/share/applications/berry-run.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$usr/share/metainfo/berry-run.metainfo.xml" >/dev/null ||
    fail "$(appstreamcli validate --no-net "$usr/share/metainfo/berry-run.metainfo.xml")"

# Run from a folder of its own, so nothing is found through the working directory; a port
# that refuses at once keeps the download off the network.
mkdir "$tmp/cwd"
cd "$tmp/cwd"
run() {
    "$1" --headless --frames 60 --data-dir "$tmp/data-$2" --config-url https://127.0.0.1:9/ \
        --level 1 --screenshot "$tmp/$2.png" >"$tmp/$2.log" 2>&1
}
run "$usr/bin/berry-run" installed || fail "installed game failed: $(tail -5 "$tmp/installed.log")"
run "$build/hosts/desktop/berry-run" built || fail "built game failed: $(tail -5 "$tmp/built.log")"
cmp -s "$tmp/installed.png" "$tmp/built.png" ||
    fail "the installed game's first second differs from the built one's"

# Without its files the installed game says so, even though the build's are still there.
rm -r "$usr/share/berry-run/res"
if "$usr/bin/berry-run" --headless --frames 1 --data-dir "$tmp/data-none" 2>"$tmp/none.log"; then
    fail "the installed game ran without its files"
fi
grep -q "the game's files are missing: no folder $usr/share/berry-run/res" "$tmp/none.log" ||
    fail "unexpected message: $(cat "$tmp/none.log")"
echo "installed_tree: ok"
