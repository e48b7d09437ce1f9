#!/usr/bin/env bash
# Pictures of the menus for the docs, made by the headless game:
#   menu.png, level-select.png, exit-dialog.png, rate-dialog.png, strip.png
# Usage: docs/screens/make-menu-screens.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
run="${1:-$root/build}/hosts/desktop/berry-run"
out="$root/docs/screens"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES SCRIPT [PREFS_JSON] [--with-strip] [berry-run flags...]
shot() {
    local name=$1 frames=$2 script=$3 prefs=${4:-} data="$work/$1"
    shift 4 || shift $#
    mkdir -p "$data"
    [ -n "$prefs" ] && printf '%s' "$prefs" >"$data/prefs.json"
    if [ "${1:-}" = --with-strip ]; then
        shift
        printf '%s' '[{"v":1},["com.berryrun.one","one.png",1],["com.berryrun.two","two.png",2],["com.berryrun.three","three.png",3]]' >"$data/ad.json"
        for icon in one two three; do cp "$root/assets/res/promo/icon1.png" "$data/$icon.png"; done
    fi
    printf '%s\n' "$script" >"$work/$name.txt"
    "$run" --headless --frames "$frames" --data-dir "$data" --input "$work/$name.txt" \
        --config-url https://127.0.0.1:9/ --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
    echo "wrote $out/$name.png"
}

# Frames are picked after the host's full-screen ad card (two seconds from each start ad).
shot menu 150 "" ""
shot strip 150 "" "" --with-strip
shot level-select 140 "100 tap Button_Play" \
    '{"init_data":true,"reccord_level":6,"level_star":"3|2|1|3|2|0|0|0|0|0|"}'
shot exit-dialog 260 $'130 key 6 down\n131 key 6 up' ""
shot rate-dialog 160 $'130 press pause\n131 release pause' \
    '{"init_data":true,"show_rate":1,"game_count":2}' --level 1
