#!/usr/bin/python3
"""Renders every level map with Tiled's own tmxrasterizer, headless, and fails when Tiled
cannot read a map, draws it at the wrong size or blank, or when a tileset image is missing
(Tiled then draws grey stand-ins without an error). Usage: render_levels.py MAP_DIR OUT_DIR"""

import glob
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SCALE = 0.1


def png_pixels(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    if (depth, colour) != (8, 6):
        raise ValueError("%s: expected 8-bit RGBA, got depth %d colour %d" % (path, depth, colour))
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, bpp, rows, prev = width * 4, 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def missing_images(map_path, root):
    """Tileset images named by the map that do not exist, resolved as Tiled does."""
    missing = []
    for tileset in root.iter("tileset"):
        folder, node = os.path.dirname(map_path), tileset
        if tileset.get("source"):
            tsx = os.path.join(folder, tileset.get("source"))
            if not os.path.isfile(tsx):
                missing.append(tsx)
                continue
            folder, node = os.path.dirname(tsx), ET.parse(tsx).getroot()
        for image in node.iter("image"):
            path = os.path.join(folder, image.get("source", ""))
            if not os.path.isfile(path):
                missing.append(path)
    return missing


def check(map_path, out_dir):
    out = os.path.join(out_dir, os.path.basename(map_path).replace(".tmx", ".png"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run(["tmxrasterizer", "--scale", str(SCALE), map_path, out], env=env,
                         capture_output=True, text=True)
    noise = [line for line in run.stderr.splitlines() if line.strip()
             and not line.startswith("QStandardPaths:")]
    if run.returncode != 0 or noise:
        return "tmxrasterizer exit %d: %s" % (run.returncode, " / ".join(noise))
    root = ET.parse(map_path).getroot()
    missing = missing_images(map_path, root)
    if missing:
        return "missing: %s" % ", ".join(missing)
    cells = {key: int(root.get(key)) for key in ("width", "height")}
    width, height, rows = png_pixels(out)
    expected = (cells["width"] * 128 * SCALE, cells["height"] * 128 * SCALE)
    if abs(width - expected[0]) > 1 or abs(height - expected[1]) > 1:
        return "drawn %d x %d, expected about %d x %d" % ((width, height) + expected)
    opaque = sum(row[i] > 0 for row in rows for i in range(3, len(row), 4))
    if opaque < 0.05 * width * height:
        return "drawn nearly blank (%d of %d pixels): tileset image missing?" % (
            opaque, width * height)
    return None


def main():
    map_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    maps = sorted(glob.glob(os.path.join(map_dir, "level*.tmx")))
    if not maps:
        print("render_levels: no level maps in %s" % map_dir)
        return 1
    failed = 0
    for path in maps:
        error = check(path, out_dir)
        print("%s: %s" % (os.path.basename(path), error or "ok"))
        failed += error is not None
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
