"""The desktop icon of Berry Run: the game's strawberry coin on a sky and meadow tile.

Usage: app_icon.py REPO_ROOT
Writes hosts/desktop/data/icons/SIZE/berry-run.png for each size the install lays out.
"""

import sys
from pathlib import Path

from items import strawberry_frame
from svg import Svg, circle_d, ellipse_d, render_all, rrect_d

SIZES = (48, 64, 128, 256)


def icon():
    """96 x 96: a rounded tile of sky over a green hill, the berry standing on it."""
    s = Svg(96, 96)
    sky = s.gradient([(0, "#8fd8ff"), (1, "#d8f4ff")])
    s.blob(rrect_d(3, 3, 90, 90, 22), sky, shade="#6cc4f0", sx=0, sy=3, lw=3.5)
    tile = s.clip(rrect_d(3, 3, 90, 90, 22))
    s.add(f'<g clip-path="url(#{tile})">')
    s.flat(circle_d(74, 24, 9), "#ffe45c", lw=2)
    s.blob(ellipse_d(48, 104, 70, 36), "#5cc94a", lw=3)
    s.add("</g>")
    s.flat(rrect_d(3, 3, 90, 90, 22), "none", lw=3.5)
    s.embed(strawberry_frame(0), "translate(6,4) scale(1.3)")
    return s


def main(root):
    out = root / "hosts" / "desktop" / "data" / "icons"
    jobs = {size: (icon(), size / 96) for size in SIZES}
    for size, image in render_all(jobs).items():
        path = out / str(size) / "berry-run.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        image.save(path, optimize=True)
        print(f"{path.relative_to(root)}: {image.width} x {image.height}")


if __name__ == "__main__":
    main(Path(sys.argv[1]).resolve())
