#!/bin/sh
# Redraws docs/levels/levelN.png with the game's own renderer: a quarter of the game's size,
# cut into strips 1920 pixels wide. Usage: tools/levels/pictures.sh [BUILD_DIR]
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
mkdir -p "$root/docs/levels"
for n in 1 2 3 4 5 6 7 8 9 10; do
    SDL_VIDEODRIVER=dummy "$build/tools/level-picture" "$n" "$root/docs/levels/level$n.png" 0.25 1920
done
