"""Draws every picture of the game and writes it under assets/res.

Usage: make_art.py REPO_ROOT
"""

import json
import subprocess
import sys
from pathlib import Path

import backgrounds
import enemies
import hero
import items
import pack
import tileset
import ui_buttons
import ui_panels
from svg import FONT, render_all

SHEETS = {
    "hero": hero.frames,
    "enemies": enemies.frames,
    "items": items.frames,
    "ui": lambda: ui_buttons.frames() | ui_panels.frames(),
    "backgrounds": backgrounds.frames,
}


def check_font():
    found = subprocess.run(["fc-match", "-f", "%{family}", f"{FONT}:bold"], capture_output=True,
                           text=True).stdout
    if FONT not in found:
        sys.exit(f"make_art: font '{FONT}' not installed (package fonts-comic-neue); fc-match gave '{found}'")


def main(root):
    check_font()
    res = root / "assets" / "res"
    (res / "sheets").mkdir(parents=True, exist_ok=True)
    seen = {}
    sheets = {}
    for name, make in SHEETS.items():
        jobs = make()
        for frame in jobs:
            if frame in seen:
                sys.exit(f"make_art: frame {frame} is in both {seen[frame]} and {name}")
            seen[frame] = name
        images = render_all(jobs)
        sheet, doc = pack.pack(images, name)
        pack.write(sheet, doc, res / "sheets", name)
        sheets[name] = images
        print(f"sheets/{name}.png: {sheet.width} x {sheet.height}, {len(images)} frames")
    for path, image in render_all(ui_panels.files()).items():
        (res / path).parent.mkdir(parents=True, exist_ok=True)
        image.save(res / path, optimize=True)
        print(f"{path}: {image.width} x {image.height}")
    tiles, manifest = tileset.build(render_all)
    (res / "map").mkdir(exist_ok=True)
    tiles.save(res / "map" / "tiles.png", optimize=True)
    (root / "tools" / "art" / "tileset.json").write_text(json.dumps(manifest, indent=1) + "\n")
    print(f"map/tiles.png: {tiles.width} x {tiles.height}, {len(manifest['tiles'])} tiles")
    return sheets, tiles, manifest


if __name__ == "__main__":
    main(Path(sys.argv[1]).resolve())
