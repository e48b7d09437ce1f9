"""The map tileset: its manifest (tools/art/tileset.json, written by the art tools) and the
external Tiled tileset assets/res/map/tiles.tsx made from it.

Only tiles that carry a game code get properties: the int property "type". Every other tile
has none, which the game reads as plain ground in "land" and plain scenery elsewhere.
"""

import json
import os
import struct
from dataclasses import dataclass, field

from fixed_tiles import FIXED

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MANIFEST = os.path.join(ROOT, "tools", "art", "tileset.json")
MAP_DIR = os.path.join(ROOT, "assets", "res", "map")
TSX_NAME = "tiles.tsx"
IMAGE_NAME = "tiles.png"



class TilesetError(Exception):
    pass


@dataclass
class Group:
    """A picture of width x height tiles; ids row by row, top row first."""
    name: str
    width: int
    height: int
    ids: list


@dataclass
class Manifest:
    tile_width: int
    tile_height: int
    columns: int
    tile_count: int
    names: dict            # name -> id
    types: dict            # id -> int code, for the tiles that carry one
    groups: dict = field(default_factory=dict)  # name -> Group

    @property
    def image_size(self):
        rows = -(-self.tile_count // self.columns)
        return self.columns * self.tile_width, rows * self.tile_height

    def tile_id(self, name):
        if name not in self.names:
            raise TilesetError("the tileset has no tile named %r" % name)
        return self.names[name]


def load_manifest(path=MANIFEST):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        raise TilesetError("%s: %s" % (path, e))
    names, types = {}, {}
    for tile in data.get("tiles", []):
        tid, name = int(tile["id"]), tile["name"]
        names[name] = tid
        if tile.get("type") is not None:
            types[tid] = int(tile["type"])
    groups = {g["name"]: Group(g["name"], int(g["width"]), int(g["height"]), list(g["ids"]))
              for g in data.get("groups", [])}
    manifest = Manifest(int(data["tilewidth"]), int(data["tileheight"]), int(data["columns"]),
                        int(data["tilecount"]), names, types, groups)
    for tid, (name, code) in FIXED.items():
        if names.get(name) != tid or types.get(tid) != code:
            raise TilesetError("%s: tile %d must be %r with type %r" % (path, tid, name, code))
    for tid in list(names.values()) + [i for g in groups.values() for i in g.ids]:
        if not 0 <= tid < manifest.tile_count:
            raise TilesetError("%s: tile id %d is outside the %d tiles"
                               % (path, tid, manifest.tile_count))
    return manifest


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise TilesetError("%s is not a PNG image" % path)
    return struct.unpack(">II", head[16:24])


def tsx_text(manifest):
    width, height = manifest.image_size
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="%d" '
        'tileheight="%d" tilecount="%d" columns="%d">'
        % (manifest.tile_width, manifest.tile_height, manifest.tile_count, manifest.columns),
        ' <image source="%s" width="%d" height="%d"/>' % (IMAGE_NAME, width, height),
    ]
    for tid in sorted(manifest.types):
        lines += [
            ' <tile id="%d">' % tid,
            '  <properties>',
            '   <property name="type" type="int" value="%d"/>' % manifest.types[tid],
            '  </properties>',
            ' </tile>',
        ]
    lines.append('</tileset>')
    return "\n".join(lines) + "\n"


def check_image(manifest, map_dir=MAP_DIR):
    """The tileset image, when it exists, must have the size the manifest describes."""
    image = os.path.join(map_dir, IMAGE_NAME)
    if os.path.exists(image) and png_size(image) != manifest.image_size:
        raise TilesetError("%s is %d x %d, the manifest describes %d x %d"
                           % ((image,) + png_size(image) + manifest.image_size))
