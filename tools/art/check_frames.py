"""Checks the written art against what the game and the layouts ask for.

- every frame named in required_frames.txt is in exactly one sheet, with the listed size;
- every file named there exists under assets/res with the listed size;
- every sheet's image exists, is at most 2048 x 2048, and its frames lie inside it
  without overlapping;
- the tileset image has 8 columns of 128 x 128 tiles and its manifest gives the fixed
  indices their names and "type" codes.

Usage: check_frames.py REPO_ROOT   (exit status 1 and one line per problem on failure)
"""

import json
import re
import sys
from pathlib import Path

from PIL import Image

from game_codes import FIXED

MAX_SIDE = 2048

def expand(name):
    """"run{1..4}.png" -> ["run1.png", ..., "run4.png"]; other names stay as they are."""
    m = re.fullmatch(r"(.*)\{(\d+)\.\.(\d+)\}(.*)", name)
    if not m:
        return [name]
    return [f"{m[1]}{i}{m[4]}" for i in range(int(m[2]), int(m[3]) + 1)]


def image_size(path):
    with Image.open(path) as im:
        return im.size


def parse_required(text):
    """Lines "frame NAME [WxH]" or "file PATH [WxH]", NAME may hold one {A..B} number range;
    '#' starts a comment. Returns [(kind, name, (w, h) or None, line number)]."""
    out = []
    for n, line in enumerate(text.splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] not in ("frame", "file") or len(words) not in (2, 3):
            raise ValueError(f"required_frames.txt:{n}: expected 'frame|file NAME [WxH]', got '{line}'")
        size = None
        if len(words) == 3:
            w, _, h = words[2].partition("x")
            if not (w.isdigit() and h.isdigit()):
                raise ValueError(f"required_frames.txt:{n}: bad size '{words[2]}'")
            size = (int(w), int(h))
        out += [(words[0], name, size, n) for name in expand(words[1])]
    return out


def _overlap(a, b):
    return a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"] and a["y"] < b["y"] + b["h"] and \
        b["y"] < a["y"] + a["h"]


def check_sheets(sheets_dir):
    """Returns ({frame name: (sheet, rect)}, problems)."""
    frames, problems = {}, []
    for doc_path in sorted(sheets_dir.glob("*.json")):
        where = f"sheets/{doc_path.name}"
        try:
            doc = json.loads(doc_path.read_text())
            image_path = doc_path.parent / doc["image"]
            rects = doc["frames"]
        except (ValueError, KeyError, TypeError) as e:
            problems.append(f"{where}: not a frame list ({e})")
            continue
        if not image_path.is_file():
            problems.append(f"{where}: image {doc['image']} missing")
            continue
        w, h = image_size(image_path)
        if w > MAX_SIDE or h > MAX_SIDE:
            problems.append(f"{where}: image is {w} x {h}, more than {MAX_SIDE}")
        placed = []
        for name, r in rects.items():
            if name in frames:
                problems.append(f"{where}: frame {name} is also in {frames[name][0]}")
            frames[name] = (where, r)
            if r["x"] < 0 or r["y"] < 0 or r["x"] + r["w"] > w or r["y"] + r["h"] > h or r["w"] <= 0 \
                    or r["h"] <= 0:
                problems.append(f"{where}: frame {name} {r} lies outside the {w} x {h} image")
            for other, o in placed:
                if _overlap(r, o):
                    problems.append(f"{where}: frames {other} and {name} overlap")
            placed.append((name, r))
    return frames, problems


def check_tileset(tiles_png, manifest_path):
    problems = []
    if not tiles_png.is_file():
        return [f"{tiles_png.name}: missing"]
    w, h = image_size(tiles_png)
    if w != 8 * 128 or h % 128 or h > MAX_SIDE:
        problems.append(f"map/tiles.png: {w} x {h} is not 8 columns of 128 x 128 tiles")
    manifest = json.loads(manifest_path.read_text())
    tiles = {t["id"]: t for t in manifest["tiles"]}
    for idx, (name, code) in FIXED.items():
        t = tiles.get(idx)
        if t is None or t["name"] != name or t.get("type") != code:
            problems.append(f"tileset.json: tile {idx} should be {name} with type {code}, is {t}")
    for idx, t in tiles.items():
        if idx not in FIXED and "type" in t:
            problems.append(f"tileset.json: scenery tile {idx} ({t['name']}) carries a type")
        if idx >= (w // 128) * (h // 128):
            problems.append(f"tileset.json: tile {idx} ({t['name']}) is outside the image")
    return problems


def check(root):
    res = root / "assets" / "res"
    frames, problems = check_sheets(res / "sheets")
    required = parse_required((root / "tools" / "art" / "required_frames.txt").read_text())
    for kind, name, size, n in required:
        if kind == "frame":
            if name not in frames:
                problems.append(f"required_frames.txt:{n}: frame {name} is in no sheet")
                continue
            got = (frames[name][1]["w"], frames[name][1]["h"])
        else:
            path = res / name
            if not path.is_file():
                problems.append(f"required_frames.txt:{n}: file {name} missing")
                continue
            got = image_size(path)
        if size and got != size:
            problems.append(f"required_frames.txt:{n}: {name} is {got[0]}x{got[1]}, not {size[0]}x{size[1]}")
    problems += check_tileset(res / "map" / "tiles.png", root / "tools" / "art" / "tileset.json")
    return problems


if __name__ == "__main__":
    found = check(Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve())
    for p in found:
        print(p)
    print("art check: " + ("ok" if not found else f"{len(found)} problems"))
    sys.exit(1 if found else 0)
