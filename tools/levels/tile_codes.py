"""The game's tile codes, read from their one definition, game/map/TileType.h: the names are
the enum's without "kTileType" (HeroStart, Ground, Coin, ...), and SOLID holds the codes the
header's isSolidTile stands on."""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join(ROOT, "game", "map", "TileType.h")


class TileCodeError(Exception):
    pass


def read_codes(path=HEADER):
    """(name -> code, frozenset of solid codes) from the header at `path`."""
    try:
        with open(path) as f:
            text = f.read()
    except OSError as e:
        raise TileCodeError("%s: %s" % (path, e))
    enum = re.search(r"enum TileType\b[^{]*\{(.*?)\};", text, re.S)
    if not enum:
        raise TileCodeError("%s: no enum TileType" % path)
    codes = {m[1]: int(m[2]) for m in re.finditer(r"\bkTileType(\w+)\s*=\s*(-?\d+)", enum[1])}
    solid = re.search(r"bool isSolidTile\(int code\)\s*\{(.*?)\}", text, re.S)
    names = re.findall(r"code == kTileType(\w+)", solid[1]) if solid else []
    if not names or any(n not in codes for n in names):
        raise TileCodeError("%s: isSolidTile does not compare with TileType codes" % path)
    return codes, frozenset(codes[n] for n in names)


CODES, SOLID = read_codes()
