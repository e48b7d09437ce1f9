#!/usr/bin/python3
"""Writes the TMX test fixtures of this folder: one small map saved in every layer-data
encoding, two tilesets (one external, in a subfolder, with an image path relative to it),
flip bits and tile properties of every type; then Tiled's csv export of it (tiled_grid_*.csv),
which the tests compare the engine's reading with. Run it from anywhere; it writes next to
itself.
"""
import base64
import gzip
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TILE = 8
COLS, ROWS = 4, 2  # tiles in the image

# Layer contents, row 0 at the top; ext.tsx starts at gid 1, the embedded set at gid 9.
H, V, D, X = 0x80000000, 0x40000000, 0x20000000, 0x10000000
BACK = [
    [1, 2, 3, 4, 5],
    [6, 7, 8, 9, 10],
    [11, 12, 13, 14, 15],
]
FRONT = [
    [0, 0, 2 | H, 0, 0],
    [3 | V, 0, 0, 10 | D, 0],
    [0, 16, 0, 0, 1 | H | V | D | X],
]


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def tile_colour(x, y):
    index = (y // TILE) * COLS + x // TILE
    return (40 + 25 * index, 200 - 20 * index, 60 + 10 * index, 255)


EXT_TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ext" tilewidth="8" tileheight="8" tilecount="8" columns="4">
 <image source="../tiles8.png" width="32" height="16"/>
 <tile id="0">
  <properties>
   <property name="type" type="int" value="-1"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="label" value="brick"/>
   <property name="count" type="int" value="42"/>
   <property name="weight" type="float" value="2.5"/>
   <property name="solid" type="bool" value="true"/>
   <property name="tint" type="color" value="#ff804020"/>
   <property name="sound" type="file" value="../sound/hit.mp3"/>
   <property name="target" type="object" value="7"/>
   <property name="note">first line
second line</property>
   <property name="spawn" type="class" propertytype="Spawn">
    <properties>
     <property name="speed" type="float" value="1.5"/>
     <property name="kind" value="snail"/>
    </properties>
   </property>
  </properties>
 </tile>
</tileset>
"""

MAP = """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="5" height="3" tilewidth="8" tileheight="8" infinite="0" nextlayerid="3" nextobjectid="1">
 <properties>
  <property name="title" value="grid"/>
  <property name="par" type="int" value="90"/>
 </properties>
 <tileset firstgid="1" source="sets/ext.tsx"/>
 <tileset firstgid="9" name="inner" tilewidth="8" tileheight="8" tilecount="8" columns="4">
  <image source="tiles8.png" width="32" height="16"/>
  <tile id="7">
   <properties>
    <property name="type" type="int" value="5"/>
   </properties>
  </tile>
 </tileset>
{layers}</map>
"""

LAYER = """ <layer id="{id}" name="{name}" width="5" height="3">
  <properties>
   <property name="depth" type="int" value="{id}"/>
  </properties>
  <data encoding="{encoding}"{compression}>
{text}
  </data>
 </layer>
"""


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c", "-19"], input=data, check=True,
                          capture_output=True).stdout


PACKERS = {
    "base64": None,
    "zlib": zlib.compress,
    "gzip": lambda data: gzip.compress(data, mtime=0),
    "zstd": zstd,
}


def layer_text(grid, kind):
    if kind == "csv":
        return ",\n".join(",".join(str(g) for g in row) for row in grid)
    raw = b"".join(struct.pack("<I", g) for row in grid for g in row)
    pack = PACKERS[kind]
    encoded = base64.b64encode(pack(raw) if pack else raw).decode()
    return "   " + encoded


def write_map(kind):
    layers = ""
    for layer_id, (name, grid) in enumerate([("back", BACK), ("front", FRONT)], start=1):
        encoding = "csv" if kind == "csv" else "base64"
        compression = "" if kind in ("csv", "base64") else ' compression="%s"' % kind
        layers += LAYER.format(id=layer_id, name=name, encoding=encoding,
                               compression=compression, text=layer_text(grid, kind))
    with open(os.path.join(HERE, "grid_%s.tmx" % kind), "w") as out:
        out.write(MAP.format(layers=layers))


def export_with_tiled():
    """Tiled's own reading of the csv map, as the loader's cross-check: one file per layer,
    gid - firstgid with the flip bits as a signed number, -1 for an empty cell."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["tiled", "--export-map", "csv", os.path.join(HERE, "grid_csv.tmx"),
                    os.path.join(HERE, "tiled_grid.csv")], check=True, env=env,
                   capture_output=True)


def main():
    with open(os.path.join(HERE, "tiles8.png"), "wb") as out:
        out.write(png(COLS * TILE, ROWS * TILE, tile_colour))
    with open(os.path.join(HERE, "sets", "ext.tsx"), "w") as out:
        out.write(EXT_TSX)
    for kind in ["csv", "base64", "zlib", "gzip", "zstd"]:
        write_map(kind)
    export_with_tiled()


if __name__ == "__main__":
    main()
