#!/usr/bin/python3
"""Writes assets/res/map/tiles.tsx from the art manifest and every map/levelN.tmx from its
source tools/levels/src/levelN.txt, then prints what each level holds.

    make_levels.py                 write everything
    make_levels.py 3 4             write tiles.tsx and levels 3 and 4
    make_levels.py --check         write nothing; fail when a committed file is out of date
    make_levels.py --out DIR       write into DIR instead of assets/res/map
    make_levels.py --legend        list the characters of the level sources
"""

import argparse
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from builder import ENEMY_COUNTS, build_level, tmx_text  # noqa: E402
from game_numbers import number  # noqa: E402
from level import LEGEND, LevelError, parse_source  # noqa: E402
from tileset import MAP_DIR, TSX_NAME, TilesetError, check_image, load_manifest, tsx_text  # noqa: E402

SRC_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "src")


def level_numbers():
    found = (re.fullmatch(r"level(\d+)\.txt", os.path.basename(p))
             for p in glob.glob(os.path.join(SRC_DIR, "level*.txt")))
    return sorted(int(m.group(1)) for m in found if m)


def build(number, manifest):
    path = os.path.join(SRC_DIR, "level%d.txt" % number)
    with open(path) as f:
        source = parse_source(f.read(), os.path.relpath(path))
    return build_level(source, manifest)


def summary(level_number, level):
    c = level.counts
    # At the hero's top speed, about 300 pixels a second.
    seconds = level.width * number("kMapCellSize") / 300
    enemies = "  ".join("%s %2d" % (key, c[key]) for key in ENEMY_COUNTS)
    return ("level%-2d %-22s %3d x %2d cells  coins %3d  %s  bricks %2d  gold %2d  water %3d"
            "  (%.0f s flat out)"
            % (level_number, level.title[:22], level.width, level.height, c["coins"], enemies,
               c["bricks"], c["gold blocks"], c["water cells"], seconds))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("levels", nargs="*", type=int)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=MAP_DIR)
    parser.add_argument("--legend", action="store_true")
    args = parser.parse_args()
    if args.legend:
        for char, (description, items) in LEGEND.items():
            print("%s  %-34s %s" % (char, description, " ".join("%s:%s" % i for i in items)))
        return 0
    try:
        manifest = load_manifest()
        check_image(manifest)
        outputs = {TSX_NAME: tsx_text(manifest)}
        for number in args.levels or level_numbers():
            level = build(number, manifest)
            print(summary(number, level))
            for warning in level.warnings:
                print("  warning: %s" % warning)
            outputs["level%d.tmx" % number] = tmx_text(level, TSX_NAME)
    except (LevelError, TilesetError, OSError) as e:
        print("make_levels: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        stale = []
        for name, text in outputs.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path) or open(path).read() != text:
                stale.append(name)
        if stale:
            print("make_levels: out of date: %s (run tools/levels/make_levels.py)"
                  % ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    os.makedirs(args.out, exist_ok=True)
    for name, text in outputs.items():
        with open(os.path.join(args.out, name), "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
