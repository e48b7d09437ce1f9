"""The game's tile codes for the art tools, as the level tools read them from the game's
header. Loaded by path, so that the level tools' modules cannot shadow ours (both folders
have a tileset.py)."""

import importlib.util
from pathlib import Path

_PATH = Path(__file__).resolve().parents[1] / "levels" / "tile_codes.py"
_spec = importlib.util.spec_from_file_location("tile_codes", _PATH)
_module = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_module)

CODES = _module.CODES
