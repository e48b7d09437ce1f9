"""Solid tiles (ground sets, brick, stone, platforms), water and the editor's marker tiles.

Each tile is a 64 x 64 picture rendered at 2 texels per unit (128 x 128 in the tileset,
shown at half scale by the game). Tiles meant to repeat side by side leave their joining
edges without outline, so a row of them reads as one surface.
"""

import math

import enemies
import hero
import items
from svg import LW, OUT, Svg, dark, ellipse_d, f, light, rrect_d

# name: (top colour, fill colour, speck colour, top depth)
SETS = {
    "ground": ("#5cc44a", "#b06a3b", "#8a4f2a", 17),
    "sand": ("#f7dc8a", "#e0a860", "#c48744", 13),
    "snow": ("#f4fbff", "#7f9fc7", "#a9c3e4", 15),
    "cave": ("#8a7fa6", "#5a5070", "#453c58", 9),
}

SPECKS = [(14, 30, 5, 3), (40, 26, 4, 2.6), (52, 44, 5.5, 3.2), (24, 50, 4, 2.6), (34, 40, 2.5, 1.8),
          (8, 56, 3, 2), (56, 58, 3, 2)]
FILL_SPECKS = [(14, 12, 5, 3), (44, 8, 4, 2.6), (50, 36, 5.5, 3.2), (22, 40, 4, 2.6), (34, 24, 2.5, 1.8),
               (8, 58, 3, 2), (56, 56, 3, 2)]


def _wave(y, amp, x0=0, x1=64):
    """A wavy line with period 32, so it joins up across tiles."""
    return [(x, y + amp * math.sin(2 * math.pi * x / 32)) for x in range(x0, x1 + 1, 2)]


def ground_tile(kind, part):
    """part: top, fill, top_left, top_right, fill_left or fill_right."""
    top, fill, speck, depth = SETS[kind]
    s = Svg(64, 64)
    mirror = part.endswith("right")
    if mirror:
        s.add('<g transform="translate(64,0) scale(-1,1)">')
    edge = part.endswith("left") or part.endswith("right")
    has_top = part.startswith("top")
    x0 = LW / 2 + 0.5 if edge else -2
    r = 10 if edge and has_top else 0
    body = (f"M{f(x0 + r)},{f(LW / 2 if has_top else -2)} H66 V66 H{f(x0)} V{f((LW / 2 if has_top else -2) + r)} "
            + (f"A{r},{r} 0 0,1 {f(x0 + r)},{f(LW / 2)} " if r else "") + "Z")
    cid = s.clip(body)
    s.add(f'<path d="{body}" fill="{fill}"/><g clip-path="url(#{cid})">')
    for x, y, rx, ry in (SPECKS if has_top else FILL_SPECKS):
        if kind == "snow":
            s.add(f'<path d="{ellipse_d(x, y, rx * 0.8, ry * 0.8)}" fill="{speck}"/>')
        elif kind == "cave":
            s.stroke(f"M{f(x - rx)},{f(y)} l{f(rx)},{f(-ry)} l{f(rx * 0.8)},{f(ry * 1.4)}", 1.6, speck)
        else:
            s.add(f'<path d="{ellipse_d(x, y, rx, ry)}" fill="{speck}"/>'
                  f'<path d="{ellipse_d(x - rx * 0.3, y - ry * 0.35, rx * 0.4, ry * 0.3)}" '
                  f'fill="{light(fill, 0.25)}"/>')
    if has_top:
        band = _wave(depth, 2.5 if kind != "cave" else 1.2)
        d = "M-2,-2 H66 V" + f(band[-1][1]) + " L" + " L".join(f"{f(x)},{f(y)}" for x, y in reversed(band)) + " Z"
        s.add(f'<path d="{d}" fill="{top}"/>')
        s.add(f'<path d="M-2,{f(LW + 1)} H66 V{f(LW + 4)} H-2 Z" fill="{light(top, 0.35)}"/>')
        s.stroke("M" + " L".join(f"{f(x)},{f(y)}" for x, y in band), LW, dark(top, 0.45))
    s.add("</g>")
    # Outline only the faces that are open to the air.
    if has_top:
        s.stroke(f"M66,{f(LW / 2)} H{f(x0 + r)}" + (f" A{r},{r} 0 0,0 {f(x0)},{f(LW / 2 + r)} V66" if edge else " H-2"),
                 LW + 0.5, OUT, cap="butt")
    elif edge:
        s.stroke(f"M{f(x0)},-2 V66", LW + 0.5, OUT, cap="butt")
    if mirror:
        s.add("</g>")
    return s


def brick():
    s = Svg(64, 64)
    d = rrect_d(1.5, 1.5, 61, 61, 5)
    cid = s.clip(d)
    s.add(f'<path d="{d}" fill="{items.MORTAR}"/><g clip-path="url(#{cid})">')
    for row in range(4):
        off = 0 if row % 2 == 0 else -16
        for col in range(3):
            x, y = off + col * 32 + 2, row * 16 + 2
            s.blob(rrect_d(x, y, 28, 12, 2.5), items.BRICK, sx=1, sy=1.5, lw=1.6,
                   hi=rrect_d(x + 3, y + 2, 12, 2.5, 1.2))
        if off:
            s.blob(rrect_d(off + 96 + 2, row * 16 + 2, 28, 12, 2.5), items.BRICK, sx=1, sy=1.5, lw=1.6)
    s.add("</g>")
    s.flat(d, "none", lw=3)
    return s


def stone(top):
    s = Svg(64, 64)
    base = "#9aa3b5"
    s.add(f'<rect x="-1" y="-1" width="66" height="66" fill="{dark(base, 0.35)}"/>')
    for row in range(2):
        off = 0 if row % 2 == 0 else -16
        for col in range(3):
            x, y = off + col * 32 + 1, row * 32 + 1
            s.blob(rrect_d(x, y, 30, 30, 5), base, sx=1.5, sy=2, lw=2,
                   hi=rrect_d(x + 4, y + 3, 14, 3, 1.5))
    if top:
        s.add(f'<rect x="-1" y="-1" width="66" height="6" fill="{light(base, 0.45)}"/>')
        s.stroke(f"M-2,{f(LW / 2)} H66", LW + 0.5, OUT, cap="butt")
        s.stroke("M-2,5 H66", 1.6, OUT, cap="butt")
    return s


def platform(part, wood="#c98a4b"):
    """A floating plank filling the top 26 units of the cell. part: mid (repeats), left and
    right (the two ends of a row), single (a slab on its own)."""
    s = Svg(64, 64)
    mirror = part == "right"
    if mirror:
        s.add('<g transform="translate(64,0) scale(-1,1)">')
    x0 = -4 if part == "mid" else 2
    x1 = 62 if part == "single" else 68
    r = 0 if part == "mid" else 8
    s.blob(rrect_d(x0, 1.5, x1 - x0, 24, r), wood, sx=0, sy=3, lw=0, hi=rrect_d(x0 + 6, 4.5, 44, 3, 1.5))
    s.stroke(f"M{x0 + 6},13.5 H{min(x1 - 6, 66)}", 1.6, dark(wood, 0.4))
    if part == "mid":
        s.stroke("M-2,1.5 H66 M-2,25.5 H66", LW, OUT, cap="butt")
        for y in (8, 19):
            s.add(f'<circle cx="32" cy="{y}" r="2" fill="{dark(wood, 0.45)}"/>')
    elif part == "single":
        s.flat(rrect_d(x0, 1.5, x1 - x0, 24, r), "none")
    else:
        s.stroke(f"M66,1.5 H{x0 + 8} A8,8 0 0,0 {x0},9.5 V17.5 A8,8 0 0,0 {x0 + 8},25.5 H66", LW, OUT,
                 cap="butt")
        s.add(f'<circle cx="14" cy="13.5" r="2.4" fill="{dark(wood, 0.45)}"/>')
    if mirror:
        s.add("</g>")
    return s


def water_tile(surface):
    s = Svg(64, 64)
    s.embed(items.water_frame(0), "")
    if surface:  # the editor shows where the pool's top is; the game draws its own water
        crest = [(x, 7 + 2.5 * math.sin(2 * math.pi * x / 32)) for x in range(-2, 67, 2)]
        s.add(f'<path d="M-2,-2 H66 V{f(crest[-1][1])} L' + " L".join(f"{f(x)},{f(y)}" for x, y in reversed(crest))
              + ' Z" fill="#bfe8ff"/>')
        s.stroke("M" + " L".join(f"{f(x)},{f(y)}" for x, y in crest), 3, "#ffffff")
    return s


def marker(label, art, transform, color="#ff3df0"):
    """An editor-only marker tile: the object's picture on a dashed, tinted square."""
    s = Svg(64, 64)
    s.add(f'<path d="{rrect_d(2.5, 2.5, 59, 59, 8)}" fill="{color}" fill-opacity="0.18" stroke="{color}" '
          'stroke-width="2.5" stroke-dasharray="6 4"/>')
    s.embed(art, transform)
    s.add(f'<rect x="4" y="50" width="56" height="11" rx="4" fill="{OUT}" fill-opacity="0.8"/>')
    s.text(32, 58.6, label, 8.6, "#ffffff", lw=0)
    return s


def markers():
    """The marker tiles by name; their indices and codes are the fixed tiles'."""
    return {
        "gold_block_marker": marker("GOLD", items.gold_block_frame(0), "translate(14,5) scale(0.56)"),
        "strawberry_marker": marker("COIN", items.strawberry_frame(0), "translate(8,0) scale(0.75)"),
        "hero_start": marker("START", hero.hero_frame("run1.png"), "translate(19,1) scale(0.48)", color="#37d64a"),
        "snail_marker": marker("SNAIL", enemies.snail_frame(0), "translate(6,14) scale(0.52)"),
        "snail_marker_alt": marker("SNAIL 2", enemies.snail_frame(3), "translate(6,14) scale(0.52)"),
        "hornet_marker": marker("HORNET", enemies.hornet_frame(0), "translate(7,2) scale(0.5)"),
        "hedgehog_marker": marker("HEDGEHOG", enemies.hedgehog_frame(0), "translate(-2,8) scale(0.47)"),
    }
