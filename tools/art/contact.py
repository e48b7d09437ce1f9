"""Contact sheets of what was written under assets/res, read back from the sheets:
docs/art/contact.png (every frame with its name and size) and docs/art/tiles.png
(the tileset at game scale with its indices).

Usage: contact.py REPO_ROOT
"""

import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
WIDTH = 2000
BG = (196, 228, 250, 255)


def load_frames(sheets_dir):
    """{sheet name: {frame name: image}} read from NAME.json + NAME.png."""
    out = {}
    for doc_path in sorted(sheets_dir.glob("*.json")):
        doc = json.loads(doc_path.read_text())
        sheet = Image.open(doc_path.parent / doc["image"]).convert("RGBA")
        out[doc_path.stem] = {n: sheet.crop((r["x"], r["y"], r["x"] + r["w"], r["y"] + r["h"]))
                              for n, r in doc["frames"].items()}
    return out


def _checker(w, h):
    im = Image.new("RGBA", (w, h), (235, 235, 240, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, 8):
        for x in range((y // 8) % 2 * 8, w, 16):
            d.rectangle((x, y, x + 7, y + 7), fill=(214, 214, 224, 255))
    return im


def contact(frames):
    font, title = ImageFont.truetype(FONT, 13), ImageFont.truetype(FONT, 26)
    blocks, x, y, row_h = [], 10, 0, 0
    for sheet, images in frames.items():
        if x > 10:
            x, y, row_h = 10, y + row_h + 10, 0
        blocks.append(("title", sheet, (10, y)))
        y += 36
        for name in sorted(images, key=lambda n: (n[:-4].rstrip("0123456789"), len(n), n)):
            im = images[name]
            scale = 0.5 if im.width > 600 else 1
            w, h = int(im.width * scale), int(im.height * scale)
            cw = max(w, 150) + 10
            if x + cw > WIDTH:
                x, y, row_h = 10, y + row_h, 0
            blocks.append(("frame", (name, im, scale), (x, y)))
            x += cw
            row_h = max(row_h, h + 34)
    out = Image.new("RGBA", (WIDTH, y + row_h + 10), BG)
    d = ImageDraw.Draw(out)
    for kind, item, (bx, by) in blocks:
        if kind == "title":
            d.text((bx, by), f"sheets/{item}", font=title, fill=(59, 34, 49, 255))
            continue
        name, im, scale = item
        w, h = int(im.width * scale), int(im.height * scale)
        out.alpha_composite(_checker(w, h), (bx, by))
        out.alpha_composite(im.resize((w, h), Image.LANCZOS) if scale != 1 else im, (bx, by))
        d.text((bx, by + h + 2), name, font=font, fill=(30, 20, 30, 255))
        d.text((bx, by + h + 16), f"{im.width}x{im.height}", font=font, fill=(90, 90, 110, 255))
    return out


def tiles_sheet(tiles, manifest):
    """The tileset at game scale (64 per tile) with each index and name."""
    font = ImageFont.truetype(FONT, 11)
    cols, cell = manifest["columns"], 64
    rows = tiles.height // manifest["tileheight"]
    out = Image.new("RGBA", (cols * (cell + 70) + 10, rows * (cell + 8) + 10), BG)
    small = tiles.resize((tiles.width // 2, tiles.height // 2), Image.LANCZOS)
    d = ImageDraw.Draw(out)
    names = {t["id"]: t for t in manifest["tiles"]}
    for idx in range(cols * rows):
        c, r = idx % cols, idx // cols
        x, y = 10 + c * (cell + 70), 10 + r * (cell + 8)
        out.alpha_composite(small.crop((c * cell, r * cell, (c + 1) * cell, (r + 1) * cell)), (x, y))
        t = names.get(idx)
        if t:
            d.text((x + cell + 3, y + 2), str(idx), font=font, fill=(30, 20, 30, 255))
            d.text((x + cell + 3, y + 16), t["name"][:12], font=font, fill=(30, 20, 30, 255))
            if "type" in t:
                d.text((x + cell + 3, y + 30), f"type {t['type']}", font=font, fill=(200, 30, 120, 255))
    return out


def main(root):
    res = root / "assets" / "res"
    docs = root / "docs" / "art"
    docs.mkdir(parents=True, exist_ok=True)
    contact(load_frames(res / "sheets")).save(docs / "contact.png", optimize=True)
    manifest = json.loads((root / "tools" / "art" / "tileset.json").read_text())
    tiles_sheet(Image.open(res / "map" / "tiles.png").convert("RGBA"), manifest).save(docs / "tiles.png",
                                                                                      optimize=True)


if __name__ == "__main__":
    main(Path(sys.argv[1]).resolve())
