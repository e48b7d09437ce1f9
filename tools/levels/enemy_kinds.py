"""The game's enemy kinds, read from their one definition, the table in
game/enemies/EnemyKinds.cpp: each row's name, the "land" codes that place it and the class
its factory makes, in table order. A level counts each kind under count_key(name)."""

import os
import re
from collections import namedtuple

from tile_codes import CODES, ROOT

TABLE = os.path.join(ROOT, "game", "enemies", "EnemyKinds.cpp")

Kind = namedtuple("Kind", "name codes cls")


class EnemyKindError(Exception):
    pass


def count_key(name):
    return name + "s"


def read_kinds(path=TABLE, codes=CODES):
    """[Kind] from the table's rows, each starting `{"name", {kTileTypeA, ...}, factory`."""
    try:
        with open(path) as f:
            text = f.read()
    except OSError as e:
        raise EnemyKindError("%s: %s" % (path, e))
    rows = list(re.finditer(r'\{\s*"(\w+)",\s*\{([^{}]*)\}', text))
    kinds = []
    for i, row in enumerate(rows):
        names = re.findall(r"\w+", row[2])
        unknown = [n for n in names if not n.startswith("kTileType") or n[9:] not in codes]
        if unknown:
            raise EnemyKindError("%s: kind %s: %s is not a TileType code" % (path, row[1], unknown[0]))
        rest = text[row.end():rows[i + 1].start() if i + 1 < len(rows) else len(text)]
        cls = re.search(r"\b(\w+)::create\(", rest)
        if not cls:
            raise EnemyKindError("%s: kind %s has no Class::create() factory" % (path, row[1]))
        kinds.append(Kind(row[1], tuple(codes[n[9:]] for n in names), cls[1]))
    if not kinds:
        raise EnemyKindError('%s: no rows {"name", {codes}, factory, ...}' % path)
    return kinds


KINDS = read_kinds()
# The code -> the name of the kind it places.
CODE_KIND = {code: kind.name for kind in KINDS for code in kind.codes}
