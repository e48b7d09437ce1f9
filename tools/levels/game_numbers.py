"""Numbers the game defines once in its headers, for the Python tools: every
`constexpr float|int kName = value;` of game/map/TileType.h and game/level/HeroPhysics.h,
where a value is a number or a product of numbers and names defined before it."""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADERS = (os.path.join(ROOT, "game", "map", "TileType.h"),
           os.path.join(ROOT, "game", "level", "HeroPhysics.h"))


class GameNumberError(Exception):
    pass


def read_numbers(paths=HEADERS):
    """name -> value of the constants in the headers at `paths`, read in order."""
    numbers = {}
    for path in paths:
        try:
            with open(path) as f:
                text = f.read()
        except OSError as e:
            raise GameNumberError("%s: %s" % (path, e))
        for m in re.finditer(r"\bconstexpr\s+(?:float|int)\s+(k\w+)\s*=\s*([^;]+);", text):
            value = 1.0
            for term in (t.strip() for t in m[2].split("*")):
                if term in numbers:
                    value *= numbers[term]
                elif re.fullmatch(r"-?\d+(\.\d*)?f?", term):
                    value *= float(term.rstrip("f"))
                else:
                    raise GameNumberError("%s: %s = %s is not a product of numbers and earlier "
                                          "constants" % (path, m[1], m[2].strip()))
            numbers[m[1]] = value
    return numbers


NUMBERS = read_numbers()


def number(name):
    if name not in NUMBERS:
        raise GameNumberError("%s: no constexpr %s" % (" or ".join(HEADERS), name))
    return NUMBERS[name]
