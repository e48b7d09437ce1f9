"""Builds the three tile layers of a level from its source, checks the rules every map
must keep, and counts what the level holds."""

import base64
import struct
import zlib
from dataclasses import dataclass, field

from enemy_kinds import CODE_KIND, KINDS, count_key
from game_numbers import number
from level import LAYERS, LevelError
from tile_codes import CODES, SOLID

# The enemy counts of a level, in the game's table order (kinds no map places left out).
ENEMY_COUNTS = [count_key(kind.name) for kind in KINDS if kind.codes]


def hero_start_columns(col):
    """The columns the hero's box covers where the map puts it from a marker in `col`."""
    cell, x, half = number("kMapCellSize"), number("kStartX"), number("kWidth") / 2
    return range(col + int((x - half) // cell), col + int((x + half - 1) // cell) + 1)


PLATFORMS = {"sand": "sand_platform", "snow": "ice_platform", "cave": "cave_platform"}


@dataclass
class Level:
    name: str
    title: str
    width: int
    height: int
    layers: dict                      # layer name -> rows of tile ids (-1 for none)
    counts: dict = field(default_factory=dict)
    warnings: list = field(default_factory=list)


def _shape_name(source, col, row, layer, shape):
    def same(c, r):
        if r < 0:
            return False
        c = min(max(c, 0), source.width - 1)  # the map's side edges continue the ground
        if r >= source.height:
            return True
        return (layer, shape) in source.legend[source.rows[r][c]][1]

    above, left, right = same(col, row - 1), same(col - 1, row), same(col + 1, row)
    if shape == "@water":
        return "water_body" if above else "water_surface"
    if shape == "@stone":
        return "stone_fill" if above else "stone_top"
    if shape == "@platform":
        if source.theme != "ground":
            return PLATFORMS[source.theme]
        return "platform_left" if right and not left else \
            "platform_right" if left and not right else "platform"
    if shape == "@ground":
        part = "fill" if above else "top"
        if above:
            # A side of dirt is open beside a neighbour that is missing or lower (a grass top):
            # the side tiles carry the edge down from the ledge above.
            left = left and same(col - 1, row - 1)
            right = right and same(col + 1, row - 1)
        if right and not left:
            part += "_left"
        elif left and not right:
            part += "_right"
        return "%s_%s" % (source.theme, part)
    raise LevelError("%s: unknown shape %r" % (source.name, shape))


def _stamp(source, manifest, what):
    """(width, height, ids row by row from the top) of a tile or picture name."""
    if what in manifest.groups:
        group = manifest.groups[what]
        return group.width, group.height, group.ids
    return 1, 1, [manifest.tile_id(what)]


def build_level(source, manifest):
    layers = {name: [[-1] * source.width for _ in range(source.height)] for name in LAYERS}
    owner = {}  # (layer, col, row) -> the source cell that wrote it
    for row, line in enumerate(source.rows):
        for col, char in enumerate(line):
            for layer, what in source.legend[char][1]:
                if what.startswith("@"):
                    stamp = (1, 1, [manifest.tile_id(_shape_name(source, col, row, layer, what))])
                else:
                    stamp = _stamp(source, manifest, what)
                _place(source, layers[layer], owner, layer, col, row, stamp)
    level = Level(source.name, source.title, source.width, source.height, layers)
    _count(level, manifest)
    _check(level, manifest)
    return level


def _place(source, grid, owner, layer, col, row, stamp):
    width, height, ids = stamp
    top = row - (height - 1)
    if top < 0 or col + width > source.width:
        raise LevelError("%s: %r at column %d, row %d reaches outside the map"
                         % (source.name, source.rows[row][col], col, row))
    for dy in range(height):
        for dx in range(width):
            cell = (layer, col + dx, top + dy)
            if cell in owner:
                raise LevelError("%s: %s cell (%d, %d) is filled from both (%d, %d) and (%d, %d)"
                                 % ((source.name, layer, col + dx, top + dy) + owner[cell]
                                    + (col, row)))
            owner[cell] = (col, row)
            grid[top + dy][col + dx] = ids[dy * width + dx]


def _count(level, manifest):
    names = {tid: name for name, tid in manifest.names.items()}
    counts = dict.fromkeys(["coins"] + ENEMY_COUNTS + ["bricks", "gold blocks", "hero starts",
                                                      "water cells"], 0)
    keys = dict(strawberry_marker="coins", brick="bricks", gold_block_marker="gold blocks",
                hero_start="hero starts")
    for row in level.layers["land"]:
        for tid in row:
            kind = CODE_KIND.get(manifest.types.get(tid))
            key = count_key(kind) if kind else keys.get(names.get(tid))
            if key:
                counts[key] += 1
    counts["water cells"] = sum(t >= 0 for row in level.layers["water"] for t in row)
    level.counts = counts


def _solid(level, manifest, col, row):
    tid = level.layers["land"][row][col]
    # A "land" tile without a code is plain ground.
    return tid >= 0 and manifest.types.get(tid, CODES["Ground"]) in SOLID


def _check(level, manifest):
    if level.counts["hero starts"] != 1:
        raise LevelError("%s: %d hero starts; a map has exactly one"
                         % (level.name, level.counts["hero starts"]))
    hero_id = manifest.tile_id("hero_start")
    col, row = next((c, r) for r, line in enumerate(level.layers["land"])
                    for c, t in enumerate(line) if t == hero_id)
    # The hero appears where the game puts it from its marker and drops to the floor.
    below = [(c, r) for c in hero_start_columns(col) if c < level.width
             for r in range(row, level.height) if _solid(level, manifest, c, r)]
    if not below:
        level.warnings.append("nothing under the hero's start: it falls out of the map")
    # Gaps, walls and the way to the end are the checker's (tools/levels/check), which plays
    # the hero's movement rules; here only what the columns show at a glance.
    if not any(_solid(level, manifest, level.width - 2, r) for r in range(level.height)):
        level.warnings.append("no ground at the end point (column %d)" % (level.width - 2))


def layer_data(rows):
    """Tiled's default layer encoding: little-endian gids, zlib, base64 (firstgid 1)."""
    raw = b"".join(struct.pack("<I", tid + 1) for row in rows for tid in row)
    return base64.b64encode(zlib.compress(raw, 9)).decode()


def tmx_text(level, tsx_name):
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" '
        'renderorder="right-down" width="%d" height="%d" tilewidth="128" tileheight="128" '
        'infinite="0" nextlayerid="%d" nextobjectid="1">'
        % (level.width, level.height, len(LAYERS) + 1),
    ]
    if level.title:
        title = level.title.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
        out += [' <properties>', '  <property name="title" value="%s"/>' % title,
                ' </properties>']
    out.append(' <tileset firstgid="1" source="%s"/>' % tsx_name)
    for number, name in enumerate(LAYERS, start=1):
        out += [
            ' <layer id="%d" name="%s" width="%d" height="%d">'
            % (number, name, level.width, level.height),
            '  <data encoding="base64" compression="zlib">',
            '   ' + layer_data(level.layers[name]),
            '  </data>',
            ' </layer>',
        ]
    out.append('</map>')
    return "\n".join(out) + "\n"
