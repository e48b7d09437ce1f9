"""Packs named frames into one sprite sheet: NAME.png plus NAME.json
{"image": "NAME.png", "frames": {"run1.png": {"x":..,"y":..,"w":..,"h":..}}}
with rectangles in texels, origin top-left, y down.

Every frame gets a border of copies of its own edge texels, so a frame drawn scaled
never samples its neighbour (tiles and water sit edge to edge at half scale).
"""

import json

from PIL import Image

MAX_SIDE = 2048
PAD = 2


def shelf_pack(sizes, width):
    """Places (w, h) boxes in rows, tallest first. Returns ({index: (x, y)}, height)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    x = y = row_h = 0
    spots = {}
    for i in order:
        w, h = sizes[i]
        if w > width:
            raise ValueError(f"a {w} x {h} frame does not fit a sheet {width} wide")
        if x + w > width:
            x, y, row_h = 0, y + row_h, 0
        spots[i] = (x, y)
        x += w
        row_h = max(row_h, h)
    return spots, y + row_h


def layout(images):
    """Chooses the sheet width that gives the smallest sheet. Returns (size, rects)."""
    names = sorted(images)
    boxes = [(images[n].width + 2 * PAD, images[n].height + 2 * PAD) for n in names]
    best = None
    for width in (256, 512, 1024, 1536, 2048):
        if width < max(w for w, _ in boxes):
            continue
        spots, height = shelf_pack(boxes, width)
        if height > MAX_SIDE:
            continue
        used_w = max(spots[i][0] + boxes[i][0] for i in spots)
        if best is None or used_w * height < best[0][0] * best[0][1]:
            best = ((used_w, height), spots)
    if best is None:
        raise ValueError(f"{len(images)} frames do not fit one {MAX_SIDE} x {MAX_SIDE} sheet")
    (size, spots) = best
    rects = {names[i]: (x + PAD, y + PAD, images[names[i]].width, images[names[i]].height)
             for i, (x, y) in spots.items()}
    return size, rects


def _extrude(sheet, im, x, y):
    w, h = im.size
    sheet.paste(im, (x, y))
    for k in range(1, PAD + 1):
        sheet.paste(im.crop((0, 0, w, 1)), (x, y - k))
        sheet.paste(im.crop((0, h - 1, w, h)), (x, y + h - 1 + k))
    for k in range(1, PAD + 1):
        sheet.paste(sheet.crop((x, y - PAD, x + 1, y + h + PAD)), (x - k, y - PAD))
        sheet.paste(sheet.crop((x + w - 1, y - PAD, x + w, y + h + PAD)), (x + w - 1 + k, y - PAD))


def pack(images, name):
    """images: {frame name: RGBA image}. Returns (sheet image, frame list dict)."""
    size, rects = layout(images)
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for frame, (x, y, w, h) in rects.items():
        _extrude(sheet, images[frame], x, y)
    frames = {frame: {"x": x, "y": y, "w": w, "h": h} for frame, (x, y, w, h) in sorted(rects.items())}
    return sheet, {"image": f"{name}.png", "frames": frames}


def write(sheet, doc, folder, name):
    sheet.save(folder / f"{name}.png", optimize=True)
    lines = [f"  {json.dumps(frame)}: {json.dumps(rect)}" for frame, rect in doc["frames"].items()]
    text = f'{{\n "image": {json.dumps(doc["image"])},\n "frames": {{\n' + ",\n".join(lines) + "\n }\n}\n"
    (folder / f"{name}.json").write_text(text)
