"""Mock screens at the design resolution, put together from the written sheets and the
tileset, to judge the art as the player sees it: docs/art/screens.png (a level, the other
ground sets, the menu, the level select, the level-end panel and the exit dialog, each
960 x 540).

Usage: mock.py REPO_ROOT
"""

import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from contact import FONT, load_frames

W, H = 960, 540

# A level slice, 15 x 9 cells, top row first; "." is empty, other characters name tiles.
LAND = [
    "...............",
    "...............",
    "...............",
    "..........B.G..",
    "...............",
    "......L=R......",
    "...............",
    "TTTTF....OTTTTT",
    "ffff>~~~~<fffff",
]
CODES = {"T": "ground_top", "f": "ground_fill", "B": "brick", "F": "ground_top_right",
         "O": "ground_top_left", "<": "ground_fill_left", ">": "ground_fill_right", "L": "platform_left",
         "=": "platform", "R": "platform_right"}
# Scenery: (column, row) of a tile or of the top-left cell of a group, and its name.
DECO = [(0, 0, "cloud_big"), (9, 1, "cloud_small"), (13, 0, "sun"), (0, 6, "bush"), (3, 6, "flower_red"),
        (11, 6, "finish_flag_r1c0"), (11, 5, "finish_flag_r0c0"), (12, 6, "flower_yellow"),
        (13, 4, "tree"), (7, 6, "grass_tuft")]

class Screen:
    def __init__(self, frames, tiles, manifest):
        self.frames = {n: im for sheet in frames.values() for n, im in sheet.items()}
        self.tiles = tiles
        self.ids = {t["name"]: t["id"] for t in manifest["tiles"]}
        self.groups = {g["name"]: g for g in manifest["groups"]}
        self.im = Image.new("RGBA", (W, H))
        self.font = ImageFont.truetype(FONT, 30)

    def put(self, name, x, y, anchor=(0.5, 0.5), scale=1.0, flip=False):
        """Draws a frame with its anchor at (x, y) in y-up design coordinates."""
        im = self.frames[name]
        if scale != 1:
            im = im.resize((round(im.width * scale), round(im.height * scale)), Image.LANCZOS)
        if flip:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        self.im.alpha_composite(im, (round(x - anchor[0] * im.width), round(H - y - (1 - anchor[1]) * im.height)))

    def tile(self, name, c, r, top):
        """Draws a tile, or every tile of a group, with its top-left cell at (c, r)."""
        g = self.groups.get(name, {"width": 1, "ids": [self.ids.get(name)]})
        for k, idx in enumerate(g["ids"]):
            tx, ty = idx % 8 * 128, idx // 8 * 128
            cell = self.tiles.crop((tx, ty, tx + 128, ty + 128)).resize((64, 64), Image.LANCZOS)
            self.im.alpha_composite(cell, ((c + k % g["width"]) * 64, (r + k // g["width"]) * 64 - top))

    def text(self, x, y, s, size=30):
        d = ImageDraw.Draw(self.im)
        d.text((x, H - y), s, font=ImageFont.truetype(FONT, size), fill="white", anchor="mm",
               stroke_width=4, stroke_fill=(59, 34, 49))

    def dim(self):
        self.im.alpha_composite(Image.new("RGBA", (W, H), (20, 10, 30, 140)))


def level(s):
    s.put("bg_level.png", W / 2, H / 2)
    top = 9 * 64 - H
    for c, r, name in DECO:
        s.tile(name, c, r, top)
    for r, row in enumerate(LAND):
        for c, ch in enumerate(row):
            if ch in CODES:
                s.tile(CODES[ch], c, r, top)
    def cell_centre(c, r):
        return c * 64 + 32, H + top - r * 64 - 32
    for c in range(4, 9):
        s.put("water3.png", *cell_centre(c, 8), scale=0.5)
    s.put("glod_block4.png", *cell_centre(12, 3), scale=0.5)
    for c, r, k in ((6, 4, 1), (7, 4, 9), (8, 4, 17), (11, 2, 3), (1, 5, 5), (2, 5, 12)):
        s.put(f"strawberry{k}.png", *cell_centre(c, r))
    ground = H + top - 7 * 64
    s.put("run2.png", 200, ground, anchor=(0.5, 0.06))
    s.put("mouse2.png", 740, ground, anchor=(0.5, 0))
    s.put("spikey3.png", 880, ground, anchor=(0.6, 0.3))
    s.put("bird3.png", 560, 330, anchor=(0.5, 0))
    s.put("heart.png", 860, H + top - 3 * 64, anchor=(0.5, 0))
    for k, x in enumerate((W / 2 - 70, W / 2, W / 2 + 70)):  # HUD stars: full, half, empty
        s.put("star_off.png", x, H - 60, anchor=(0, 0))
        if k == 0:
            s.put("star.png", x, H - 60, anchor=(0, 0))
        if k == 1:
            half = s.frames["star.png"].crop((0, 23, 50, 46))
            s.im.alpha_composite(half, (round(x), 60 - 23))
    s.put("hud_plate.png", 120, H - 40)
    s.put("hud_heart.png", 60, H - 40)
    s.text(130, H - 40, "X 1")
    s.put("hud_plate.png", W - 220, H - 40, scale=0.7)
    s.text(W - 220, H - 40, "Lv: 1", 26)
    s.put("btn_pause.png", W - 60, H - 45)
    s.put("btn_left.png", 80, 80)
    s.put("btn_right.png", 210, 80)
    s.put("btn_jump.png", W - 90, 80)


def ground_sets(s):
    """The three other ground sets side by side, each with its own scenery."""
    s.put("bg_level.png", W / 2, H / 2)
    top = 9 * 64 - H
    for k, kind in enumerate(("sand", "snow", "cave")):
        c0 = k * 5
        for c in range(5):
            part = "top_left" if c == 0 else "top_right" if c == 4 else "top"
            s.tile(f"{kind}_{part}", c0 + c, 6, top)
            for r in (7, 8):
                s.tile(f"{kind}_" + part.replace("top", "fill"), c0 + c, r, top)
        s.tile({"snow": "ice_platform"}.get(kind, f"{kind}_platform"), c0 + 2, 3, top)
    for c, r, name in ((0, 3, "palm"), (3, 4, "cactus"), (2, 5, "seashell"), (5, 4, "snowman"),
                       (7, 4, "pine"), (8, 5, "ice_block"), (6, 0, "mountain_snow"), (10, 5, "crystal"),
                       (13, 5, "rock_big"), (11, 0, "stalactite"), (12, 0, "stalactite"), (0, 0, "cloud_small"),
                       (14, 5, "mushroom_brown"), (9, 1, "sun")):
        s.tile(name, c, r, top)
    s.put("run1.png", 5 * 64 + 150, H + top - 6 * 64, anchor=(0.5, 0.06))


def menu(s):
    s.put("bg_menu.png", W / 2, H / 2)
    s.put("title_logo.png", W / 2, 390)
    s.put("btn_play.png", W / 2, 220)
    s.put("btn_rate.png", W / 2 + 200, 220)
    s.put("sound_on.png", W - 60, H - 60)


def level_select(s):
    s.put("bg_menu.png", W / 2, H / 2)
    s.put("panel_levels.png", W / 2, 250)
    s.put("title_levels.png", W / 2, 450)
    for i in range(10):
        x, y = W / 2 + (i % 5 - 2) * 145, 320 - (i // 5) * 150
        locked = i >= 3
        s.put("level_tile_locked.png" if locked else "level_tile.png", x, y)
        if locked:
            s.put("lock.png", x, y + 4)
            continue
        s.text(x, y + 14, str(i + 1), 44)
        for k in range(3):
            s.put("star.png" if k < 3 - i else "star_off.png", x + (k - 1) * 30, y - 34, scale=0.55)
    s.put("btn_back.png", 60, H - 60)
    s.put("sound_on.png", W - 60, H - 60)


def level_end(s):
    level(s)
    s.dim()
    s.put("panel_over.png", W / 2, 250)
    s.put("title_complete.png", W / 2, 440)
    for k in range(3):
        s.put("star.png" if k < 2 else "star_off.png", W / 2 + (k - 1) * 100, 310 + (12 if k == 1 else 0), scale=1.5)
    for k, name in enumerate(("btn_menu.png", "btn_restart.png", "btn_next.png")):
        s.put(name, W / 2 + (k - 1) * 140, 150)


def exit_dialog(s):
    menu(s)
    s.dim()
    s.put("panel_dialog.png", W / 2, 260)
    s.put("title_exit.png", W / 2, 400)
    s.put("msg_exit.png", W / 2, 290)
    s.put("btn_yes.png", W / 2 - 120, 180)
    s.put("btn_more.png", W / 2 + 120, 180)
    s.put("btn_close.png", W / 2 + 240, 390)


def main(root):
    res = root / "assets" / "res"
    frames = load_frames(res / "sheets")
    tiles = Image.open(res / "map" / "tiles.png").convert("RGBA")
    manifest = json.loads((root / "tools" / "art" / "tileset.json").read_text())
    screens = (level, ground_sets, menu, level_select, level_end, exit_dialog)
    out = Image.new("RGBA", (W, H * len(screens)))
    for k, build in enumerate(screens):
        s = Screen(frames, tiles, manifest)
        build(s)
        out.alpha_composite(s.im, (0, k * H))
    (root / "docs" / "art").mkdir(parents=True, exist_ok=True)
    out.convert("RGB").save(root / "docs" / "art" / "screens.png", optimize=True)


if __name__ == "__main__":
    main(Path(sys.argv[1]).resolve())
