"""The tileset's fixed indices, which the level tools build maps on and the art tools draw
and check: index -> (name, the game's code or None for a tile without one). The art tools
place these tiles at these indices; every other tile is scenery and carries no code."""

from tile_codes import CODES

FIXED = {
    0: ("ground_top", None), 1: ("ground_fill", None), 2: ("brick", CODES["Brick"]),
    3: ("gold_block_marker", CODES["GoldBlock"]), 4: ("strawberry_marker", CODES["Coin"]),
    5: ("water_body", CODES["WaterTile"]), 6: ("hero_start", CODES["HeroStart"]),
    7: ("snail_marker", CODES["Snail"]), 8: ("snail_marker_alt", CODES["SnailAlt"]),
    9: ("hornet_marker", CODES["Hornet"]), 10: ("hedgehog_marker", CODES["Hedgehog"]),
    11: ("water_surface", CODES["WaterTile"]), 12: ("stone_top", None), 13: ("platform", None),
    14: ("ground_top_left", None), 15: ("ground_top_right", None),
}
