"""The game's tile codes and the tileset's fixed indices for the art tools, as the level tools
read them (tools/levels/tile_codes.py, enemy_kinds.py, fixed_tiles.py). Loaded by path, so
that the level tools' modules cannot shadow ours (both folders have a tileset.py)."""

import importlib.util
import sys
from pathlib import Path

_LEVELS = Path(__file__).resolve().parents[1] / "levels"


def _load(name):
    if name not in sys.modules:
        found = importlib.util.spec_from_file_location(name, _LEVELS / f"{name}.py")
        module = importlib.util.module_from_spec(found)
        sys.modules[name] = module  # before running it, so the next one's import finds it
        found.loader.exec_module(module)
    return sys.modules[name]


CODES = _load("tile_codes").CODES
_load("enemy_kinds")  # the enemy markers among the fixed tiles come from its kinds
FIXED = _load("fixed_tiles").FIXED
