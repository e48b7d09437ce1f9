"""The tileset's fixed indices, which the level tools build maps on and the art tools draw
and check: index -> (name, the game's code or None for a tile without one). The art tools
place these tiles at these indices; every other tile is scenery and carries no code.

The enemy markers follow from the game's enemy table: one per code a kind is placed by, in
the table's order, named by marker_name. The first ones fill the cells left for them among
the first tiles, later ones the cells from row 13 on, under the art's scenery. So a new
kind's marker needs no index picked; its row goes after the others', because maps store
the indices of the markers before it."""

from enemy_kinds import KINDS
from tile_codes import CODES

_OTHERS = {
    0: ("ground_top", None), 1: ("ground_fill", None), 2: ("brick", CODES["Brick"]),
    3: ("gold_block_marker", CODES["GoldBlock"]), 4: ("strawberry_marker", CODES["Coin"]),
    5: ("water_body", CODES["WaterTile"]), 6: ("hero_start", CODES["HeroStart"]),
    11: ("water_surface", CODES["WaterTile"]), 12: ("stone_top", None), 13: ("platform", None),
    14: ("ground_top_left", None), 15: ("ground_top_right", None),
}
_MARKER_CELLS = (7, 8, 9, 10)
_LATER_MARKERS_FROM = 13 * 8  # the tileset has 8 columns; rows 2 to 12 hold the scenery


def marker_name(kind, k):
    """The marker of a kind's k-th code: "snail_marker", "snail_marker_alt", ..._alt2."""
    return kind + "_marker" + ("" if k == 0 else "_alt" if k == 1 else "_alt%d" % k)


def enemy_markers(kinds):
    """index -> (name, code) of every kind's markers."""
    codes = [(marker_name(kind.name, k), code) for kind in kinds for k, code in enumerate(kind.codes)]
    later = range(_LATER_MARKERS_FROM, _LATER_MARKERS_FROM + max(0, len(codes) - len(_MARKER_CELLS)))
    return dict(zip([*_MARKER_CELLS, *later], codes))


FIXED = dict(sorted((_OTHERS | enemy_markers(KINDS)).items()))
