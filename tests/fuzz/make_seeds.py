#!/usr/bin/env python3
"""Writes the fuzz targets' seeds from the real assets and the test fixtures.

Run from anywhere after an asset or fixture changes; files named regression-* are inputs
that once failed and are never rewritten. A tmx seed is the map, then NUL and the .tsx it
names (the target reads every .tsx name as that text).
"""
import base64
import pathlib
import re
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests/fuzz/corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def tmx_seeds():
    maps = sorted((ROOT / "assets/res/map").glob("*.tmx"))
    for folder in ("tests/engine/tmx/data", "tests/e2e/maps", "tests/tools/fixtures"):
        maps += sorted((ROOT / folder).glob("*.tmx"))
    for path in maps:
        data = path.read_bytes()
        tsx = re.search(rb'source="([^"]+\.tsx)"', data)
        if tsx:
            data += b"\0" + (path.parent / tsx.group(1).decode()).read_bytes()
        write("tmx", f"{path.parent.name}-{path.stem}", data)


def as_csv(data):
    """The map with its zlib layers written out as csv, which mutations keep readable."""
    def layer(match):
        raw = zlib.decompress(base64.b64decode(match.group(1)))
        gids = struct.unpack(f"<{len(raw) // 4}I", raw)
        return b'<data encoding="csv">' + ",".join(map(str, gids)).encode() + b"</data>"
    return re.sub(rb'<data encoding="base64" compression="zlib">\s*([^<]*?)\s*</data>', layer, data)


def level_seeds():
    # The level target reads its tileset as the game's tiles.tsx, beside the map.
    for path in sorted((ROOT / "assets/res/map").glob("*.tmx")):
        write("level", path.stem, path.read_bytes())
        if path.stem in ("level1", "level10"):
            write("level", path.stem + "-csv", as_csv(path.read_bytes()))
    for path in [ROOT / "tests/e2e/maps/flat.tmx", *sorted((ROOT / "tests/tools/fixtures").glob("*.tmx"))]:
        data = re.sub(rb'source="[^"]*/(tiles\.(tsx|png))"', rb'source="\1"', path.read_bytes())
        write("level", path.stem, data)


def copy_seeds(target, paths):
    for path in paths:
        write(target, path.name, path.read_bytes())


def main():
    tmx_seeds()
    level_seeds()
    copy_seeds("layout", sorted((ROOT / "assets/res").glob("*.csb")))
    replays = ["level1-finish.txt", "level4-stars.txt", "level10-stars.txt"]
    copy_seeds("input_script", [ROOT / "replays" / name for name in replays])
    write("input_script", "every-verb.txt",
          "# one of each\n0 press left\n1 release left\n2 cancel jump\n3 key 6 down\n"
          "4 key 6 up\n5 tap Button_Pause\n6 background\n7 foreground\n")
    write("conf", "one.json", "[[2,2,1,1]]")
    write("conf", "last-counts.json", "[[3,3,0,0],[1,4,7,1,99]]")
    write("conf", "short.json", '[[1,2,"x"]]')
    write("ad", "two-apps.json",
          '[{"version":3},["com.berryrun.game","icon1.png",1],["org.example.b","b (2).jpg",3]]')
    write("ad", "bad-entries.json", '[0,["a","../x.png",1],["b","c.png"],7,["p","q.jpeg",2]]')
    write("store", "progress.json",
          '{"init_data":true,"reccord_level":3,"level_star":"1|0|0|0|0|0|0|0|0|0|",'
          '"game_count":12,"sound":false}')
    write("store", "numbers.json", '{"big":2147483648,"half":0.5,"tiny":5e-324,"neg":-0.0}')
    write("store", "damaged.json", '{"reccord_level":3,"level_star":"1|0|')
    write("store", "texts.json", '{"":"","\\u0000":"a\\u0000b","\\u00e9":"\\ud83c\\udf53"}')
    write("keymap", "readme.json", '{"J": "left", "L": "right", "K": "jump", "Space": "none"}')
    write("keymap", "codes.json", '{"Keypad 4": 124, "Return": "return", "Nope": "left", "A": 1e9}')
    write("window_settings", "placed.json",
          '{"width":1280,"height":720,"x":100,"y":80,"fullScreen":false}')
    write("window_settings", "largest.json", '{"width":7680,"height":4320,"fullScreen":true}')
    write("window_settings", "too-large.json", '{"width":16384,"height":16384}')
    for name, args in [
        ("level", ["--headless", "--level", "3", "--frames", "600", "--trace", "t.jsonl"]),
        ("shots", ["--headless", "--screenshot-every", "10", "--screenshot-dir", "s", "--data-dir", "d"]),
        ("window", ["--map", "m.tmx", "--config-url", "https://a/", "--ca-file", "ca.pem"]),
    ]:
        write("command_line", name + ".args", "\0".join(args))


if __name__ == "__main__":
    main()
