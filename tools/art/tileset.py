"""The map tileset: 128 x 128 tiles in 8 columns, and its manifest.

The fixed indices are the level tools' (tools/levels/fixed_tiles.py). Objects larger than
one tile sit as rectangles in the grid, so the Tiled editor can pick them up as stamps.
"""

from collections import namedtuple

import tiles_deco as deco
import tiles_ground as ground
from game_codes import FIXED
from PIL import Image

COLUMNS = 8
TILE = 128

# A picture of w x h cells placed at (col, row); code is the "type" of a one-cell tile.
Piece = namedtuple("Piece", "col row w h base code pic")


def _fixed():
    """The fixed tiles, each at its index with its code (tools/levels/fixed_tiles.py)."""
    pics = ground.markers() | {
        "ground_top": ground.ground_tile("ground", "top"),
        "ground_fill": ground.ground_tile("ground", "fill"),
        "brick": ground.brick(),
        "water_body": ground.water_tile(False),
        "water_surface": ground.water_tile(True),
        "stone_top": ground.stone(True),
        "platform": ground.platform("mid"),
        "ground_top_left": ground.ground_tile("ground", "top_left"),
        "ground_top_right": ground.ground_tile("ground", "top_right"),
    }
    return [Piece(i % COLUMNS, i // COLUMNS, 1, 1, name, code, pics[name]) for i, (name, code) in FIXED.items()]


def _ground_row(kind, row, extras):
    parts = ["top_left", "top", "top_right", "fill_left", "fill", "fill_right"]
    out = [Piece(c, row, 1, 1, f"{kind}_{p}", None, ground.ground_tile(kind, p)) for c, p in enumerate(parts)]
    return out + [Piece(6 + k, row, 1, 1, name, None, pic) for k, (name, pic) in enumerate(extras)]


def _names(base, w, h):
    if w * h == 1:
        return [base]
    if h == 1:
        return [f"{base}_{p}" for p in (["left", "right"] if w == 2 else ["left", "mid", "right"])]
    return [f"{base}_r{r}c{c}" for r in range(h) for c in range(w)]


def _deco(col, row, base, pic, w=1, h=1):
    return Piece(col, row, w, h, base, None, pic)


def pieces():
    out = _fixed()
    out += [
        _deco(0, 2, "ground_fill_left", ground.ground_tile("ground", "fill_left")),
        _deco(1, 2, "ground_fill_right", ground.ground_tile("ground", "fill_right")),
        _deco(2, 2, "stone_fill", ground.stone(False)),
        _deco(3, 2, "platform_left", ground.platform("left")),
        _deco(4, 2, "platform_right", ground.platform("right")),
        _deco(5, 2, "crate", deco.crate()),
        _deco(6, 2, "bridge", deco.bridge()),
        _deco(7, 2, "stalactite", deco.stalactite()),
    ]
    out += _ground_row("sand", 3, [("sand_platform", ground.platform("single", wood="#e8c27a")),
                                   ("seashell", deco.shell())])
    out += _ground_row("snow", 4, [("ice_platform", ground.platform("single", wood="#aee4ff")),
                                   ("ice_block", deco.ice_block())])
    out += _ground_row("cave", 5, [("cave_platform", ground.platform("single", wood="#8a7fa6")),
                                   ("crystal", deco.crystal())])
    out += [
        _deco(0, 6, "cloud_big", deco.cloud(3), 3),
        _deco(3, 6, "cloud_small", deco.cloud(2), 2),
        _deco(5, 6, "sun", deco.sun_tile()),
        _deco(6, 6, "bush_small", deco.bush(1)),
        _deco(7, 6, "berry_bush", deco.berry_bush()),
        _deco(0, 7, "bush", deco.bush(3), 3),
        _deco(3, 7, "fence", deco.fence(3), 3),
        _deco(6, 7, "flower_red", deco.flower("#ef3f4a")),
        _deco(7, 7, "flower_yellow", deco.flower("#ffd23a")),
        _deco(0, 8, "mountain", deco.mountain(False), 2, 2),
        _deco(2, 8, "mountain_snow", deco.mountain(True), 2, 2),
        _deco(4, 8, "hill", deco.hill(), 2, 2),
        _deco(6, 8, "pine", deco.pine(), 1, 2),
        _deco(7, 8, "finish_flag", deco.flag(), 1, 2),
        _deco(0, 10, "tree", deco.tree(), 2, 3),
        _deco(2, 10, "palm", deco.palm(), 2, 3),
        _deco(4, 10, "cactus", deco.cactus(), 1, 2),
        _deco(5, 10, "snowman", deco.snowman(), 1, 2),
        _deco(6, 10, "flower_blue", deco.flower("#5a8dff")),
        _deco(7, 10, "grass_tuft", deco.grass_tuft(0)),
        _deco(6, 11, "grass_tuft_tall", deco.grass_tuft(1)),
        _deco(7, 11, "rock_small", deco.rock(False)),
        _deco(4, 12, "rock_big", deco.rock(True)),
        _deco(5, 12, "mushroom_red", deco.mushroom("#ef3f4a")),
        _deco(6, 12, "mushroom_brown", deco.mushroom("#b97a4a")),
        _deco(7, 12, "signpost", deco.signpost()),
    ]
    return out


def build(render_all):
    """Renders the tileset; returns (image, manifest dict)."""
    ps = pieces()
    rows = max(p.row + p.h for p in ps)
    images = render_all({k: (p.pic, 2) for k, p in enumerate(ps)})
    sheet = Image.new("RGBA", (COLUMNS * TILE, rows * TILE), (0, 0, 0, 0))
    tiles, groups = {}, []
    for k, p in enumerate(ps):
        sheet.alpha_composite(images[k], (p.col * TILE, p.row * TILE))
        ids = []
        for i, name in enumerate(_names(p.base, p.w, p.h)):
            idx = (p.row + i // p.w) * COLUMNS + p.col + i % p.w
            if idx in tiles:
                raise ValueError(f"tile {idx} ({name}) placed twice")
            tiles[idx] = {"id": idx, "name": name} | ({"type": p.code} if p.code is not None else {})
            ids.append(idx)
        if len(ids) > 1:
            groups.append({"name": p.base, "width": p.w, "height": p.h, "ids": ids})
    manifest = {
        "image": "assets/res/map/tiles.png",
        "tilewidth": TILE, "tileheight": TILE, "columns": COLUMNS, "tilecount": COLUMNS * rows,
        "tiles": [tiles[i] for i in sorted(tiles)],
        "groups": groups,
    }
    return sheet, manifest
