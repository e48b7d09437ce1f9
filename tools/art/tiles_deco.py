"""Scenery for the "decoration" layer. Each function returns a picture of w x h cells
(64 units each); objects that stand on something touch the bottom edge."""

import math

from backgrounds import cloud_d, sun
from svg import OUT, Svg, circle_d, dark, ellipse_d, light, poly_d, rrect_d, smooth_d, star_d

LEAF = "#4fb548"
BARK = "#9a5c33"


def cloud(cells):
    s = Svg(64 * cells, 64)
    s.blob(cloud_d(4, 56, 64 * cells - 8, min(50, 0.42 * (64 * cells - 8))), "#ffffff", shade="#d6ecfb",
           sx=0, sy=-5)
    return s


def sun_tile():
    s = Svg(64, 64)
    sun(s, 32, 32, 17)
    return s


def bush(cells, color=LEAF):
    """Left cap, repeatable middles and right cap. Every cell edge is a notch at height 30
    with the same points on both sides, so middles can be repeated in any number."""
    w = 64 * cells
    s = Svg(w, 64)
    p = [(2, 64), (4, 46), (12, 32), (28, 20), (52, 20), (64, 30)]
    if cells == 1:
        p = [(2, 64), (4, 46), (12, 30), (32, 18), (52, 30), (60, 46), (62, 64)]
    for c in range(1, cells - 1):
        x = 64 * c
        p += [(x + 12, 20), (x + 32, 15), (x + 52, 20), (x + 64, 30)]
    if cells > 1:
        p += [(w - x, y) for x, y in reversed(p[:5])]
    s.blob(smooth_d(p, closed=False, tension=0.8) + " Z", color, sx=0, sy=-5)
    for k in range(cells * 2):
        x = 20 + k * 32
        s.stroke(f"M{x - 5},{38 + (k % 2) * 6} q5,-5 10,0", 2, dark(color, 0.3))
    return s


def berry_bush():
    s = Svg(64, 64)
    s.blob(smooth_d([(4, 64), (6, 40), (20, 24), (40, 22), (56, 36), (60, 64)], closed=False) + " Z",
           "#3f9e45", sx=0, sy=-5)
    for x, y in ((20, 40), (36, 32), (46, 46), (28, 52), (12, 54)):
        s.blob(circle_d(x, y, 4.4), "#ee2f45", sx=1, sy=1, lw=2, hi=circle_d(x - 1.4, y - 1.6, 1.2))
    return s


def flower(color):
    s = Svg(64, 64)
    s.line([(32, 64), (32, 36)], 3, "#3f9e45", lw=2)
    s.blob(smooth_d([(32, 54), (20, 46), (16, 50), (26, 56)]), LEAF, lw=2)
    for k in range(5):
        a = math.radians(k * 72 - 90)
        s.blob(circle_d(32 + 7 * math.cos(a), 30 + 7 * math.sin(a), 5.5), color, lw=2, sx=1, sy=1)
    s.blob(circle_d(32, 30, 4.5), "#ffd23a", lw=2, sx=1, sy=1)
    return s


def grass_tuft(variant):
    s = Svg(64, 64)
    blades = [(12, 46), (20, 38), (28, 48), (34, 34), (42, 44), (50, 40)] if variant else \
        [(18, 50), (26, 40), (34, 46), (44, 42)]
    pts = [(8, 64)]
    for x, y in blades:
        pts += [(x - 2, 58), (x, y)]
    pts += [(56, 64)]
    s.blob(poly_d(pts), "#5cc44a", sx=0, sy=-3, lw=2.2)
    return s


def rock(big):
    s = Svg(64, 64)
    d = smooth_d([(8, 63), (12, 48), (26, 36), (44, 38), (56, 52), (58, 63)], closed=False) + " Z" if big \
        else smooth_d([(18, 63), (22, 54), (32, 48), (44, 52), (48, 63)], closed=False) + " Z"
    s.blob(d, "#a3a9b8", hi=ellipse_d(26 if big else 30, 46 if big else 54, 6, 2.5))
    return s


def mushroom(color):
    s = Svg(64, 64)
    s.blob(rrect_d(26, 40, 12, 24, 5), "#fff1d8", lw=2.4)
    s.blob(smooth_d([(12, 44), (18, 30), (32, 24), (46, 30), (52, 44)], closed=False) + " Z", color,
           hi=ellipse_d(24, 32, 5, 2.5))
    if color != "#b97a4a":
        for x, y, r in ((24, 36, 3), (36, 31, 3.5), (44, 39, 2.5)):
            s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>')
    return s


def signpost():
    s = Svg(64, 64)
    s.blob(rrect_d(28, 30, 8, 34, 2), BARK)
    s.blob(poly_d([(10, 16), (46, 16), (56, 26), (46, 36), (10, 36)]), "#d9a066", hi=rrect_d(14, 19, 24, 3, 1.5))
    s.line([(18, 26), (38, 26)], 3, "#7a4626", lw=0)
    s.flat(poly_d([(36, 21), (43, 26), (36, 31)]), "#7a4626", lw=0)
    return s


def fence(cells):
    w = 64 * cells
    s = Svg(w, 64)
    for y in (36, 50):
        s.blob(rrect_d(10, y, w - 20, 7, 2), "#e0b27a", sx=0, sy=1.5, lw=2.2)
    for c in range(cells):
        x = 64 * c + 32 if 0 < c < cells - 1 else (12 if c == 0 else w - 12)
        s.blob(poly_d([(x - 6, 64), (x - 6, 30), (x, 24), (x + 6, 30), (x + 6, 64)]), "#f0c890", lw=2.4)
    return s


def mountain(snowy):
    s = Svg(128, 128)
    base = "#8fa8d8" if not snowy else "#b8c8e8"
    d = poly_d([(2, 128), (50, 22), (64, 8), (78, 24), (126, 128)])
    cid = s.blob(d, base, sx=-10, sy=0)
    cap = poly_d([(38, 48), (64, 8), (90, 50), (80, 44), (72, 54), (62, 42), (52, 54), (46, 44)])
    if snowy:
        cap = poly_d([(28, 70), (64, 8), (100, 72), (88, 64), (76, 76), (64, 62), (52, 76), (40, 64)])
    s.add(f'<g clip-path="url(#{cid})"><path d="{cap}" fill="#ffffff"/></g>')
    s.flat(d, "none")
    return s


def hill():
    s = Svg(128, 128)
    d = smooth_d([(2, 128), (10, 70), (40, 30), (88, 30), (118, 70), (126, 128)], closed=False) + " Z"
    s.blob(d, "#7ccb5e", sx=-6, sy=0, hi=ellipse_d(48, 44, 12, 5))
    for x, y in ((40, 70), (80, 60), (64, 96), (96, 98), (28, 104)):
        s.add(f'<path d="{ellipse_d(x, y, 4, 2.6)}" fill="{dark("#7ccb5e", 0.25)}"/>')
    return s


def tree():
    s = Svg(128, 192)
    s.blob(poly_d([(54, 192), (56, 110), (50, 96), (60, 100), (64, 88), (68, 100), (78, 96), (72, 110),
                   (74, 192)]), BARK, sx=2, sy=0)
    crown = smooth_d([(14, 96), (8, 60), (24, 26), (52, 8), (84, 10), (112, 32), (120, 66), (108, 104),
                      (64, 116), (32, 112)])
    s.blob(crown, LEAF, sx=4, sy=5, hi=ellipse_d(40, 36, 14, 7))
    for x, y in ((38, 60), (78, 44), (90, 82), (54, 92), (26, 84)):
        s.blob(circle_d(x, y, 5), "#ee2f45", lw=2, sx=1, sy=1, hi=circle_d(x - 1.5, y - 1.8, 1.4))
    return s


def pine(snowy=False):
    s = Svg(64, 128)
    s.blob(rrect_d(27, 100, 10, 28, 2), BARK)
    color = "#2f8f58"
    for k, (y, w) in enumerate(((104, 28), (78, 23), (52, 17))):
        d = poly_d([(32 - w, y), (32, y - 40), (32 + w, y)])
        s.blob(d, color, sx=2, sy=0)
    s.blob(poly_d(star_d(32, 14, 6, 2.8)), "#ffd23a", lw=2, sx=0.5, sy=0.5)
    return s


def palm():
    s = Svg(128, 192)
    trunk = smooth_d([(58, 192), (56, 150), (62, 110), (74, 72), (82, 72), (74, 112), (70, 150), (72, 192)],
                     closed=False) + " Z"
    cid = s.blob(trunk, "#c08a50", sx=2, sy=0)
    s.add(f'<g clip-path="url(#{cid})">' + "".join(
        f'<path d="M40,{y} Q70,{y - 6} 100,{y}" stroke="{OUT}" stroke-width="1.8" fill="none"/>'
        for y in range(86, 192, 14)) + "</g>")
    for a in (-160, -120, -70, -25, 15):
        r = math.radians(a)
        tip = (78 + 52 * math.cos(r), 72 + 40 * math.sin(r) + 20)
        mid = (78 + 28 * math.cos(r), 72 + 30 * math.sin(r) - 6)
        d = smooth_d([(78, 70), mid, tip, (mid[0] + 6, mid[1] + 10)], tension=0.8)
        s.blob(d, LEAF, sx=1, sy=2, lw=2.4)
    for x in (72, 84):
        s.blob(circle_d(x, 78, 6), "#8a5a30", lw=2, sx=1, sy=1)
    return s


def cactus():
    s = Svg(64, 128)
    col = "#58b85a"
    s.blob(rrect_d(14, 50, 10, 30, 5), col)
    s.blob(rrect_d(42, 40, 10, 28, 5), col)
    s.blob(rrect_d(14, 72, 20, 10, 5), col, sx=0, sy=2)
    s.blob(rrect_d(32, 62, 20, 10, 5), col, sx=0, sy=2)
    s.blob(rrect_d(23, 24, 18, 104, 9), col, hi=rrect_d(27, 30, 3, 60, 1.5))
    s.add(f'<path d="{circle_d(32, 24, 5)}" fill="#ff6aa0" stroke="{OUT}" stroke-width="2"/>')
    return s


def snowman():
    s = Svg(64, 128)
    s.blob(circle_d(32, 104, 22), "#f4fbff", shade="#cfe0f2", sx=4, sy=4)
    s.blob(circle_d(32, 66, 16), "#f4fbff", shade="#cfe0f2", sx=3, sy=3)
    s.line([(18, 76), (6, 64)], 2, BARK, lw=1.5)
    s.line([(46, 76), (58, 64)], 2, BARK, lw=1.5)
    s.blob(rrect_d(18, 78, 28, 6, 3), "#ef3f4a", sx=0, sy=1.5, lw=2)
    for y in (94, 106):
        s.add(f'<circle cx="32" cy="{y}" r="2.4" fill="{OUT}"/>')
    s.add(f'<circle cx="27" cy="62" r="2" fill="{OUT}"/><circle cx="37" cy="62" r="2" fill="{OUT}"/>')
    s.flat(poly_d([(32, 66), (44, 69), (32, 71)]), "#ff9a1f", lw=1.6)
    s.blob(rrect_d(20, 46, 24, 6, 2), OUT, lw=0)
    s.blob(rrect_d(24, 30, 16, 18, 2), "#3b3b55", lw=2)
    return s


def flag():
    s = Svg(64, 128)
    s.blob(rrect_d(11, 118, 22, 10, 3), "#9aa3b5")
    s.line([(22, 120), (22, 12)], 4, "#e6e6ee", lw=2.2)
    s.blob(circle_d(22, 10, 5), "#ffd23a", lw=2.2, sx=1, sy=1)
    wave = smooth_d([(24, 18), (40, 14), (60, 22), (60, 46), (42, 40), (24, 46)], tension=0.5)
    cid = s.blob(wave, "#ef3f4a", sx=0, sy=2)
    s.add(f'<g clip-path="url(#{cid})">' + "".join(
        f'<rect x="{24 + c * 9}" y="{12 + r * 9}" width="9" height="9" fill="#ffffff"/>'
        for r in range(5) for c in range(5) if (r + c) % 2 == 0) + "</g>")
    s.flat(wave, "none")
    return s


def crate():
    s = Svg(64, 64)
    wood = "#d39a5a"
    d = rrect_d(2, 2, 60, 60, 4)
    cid = s.blob(d, wood, sx=0, sy=0, lw=3)
    s.add(f'<g clip-path="url(#{cid})">')
    s.line([(6, 56), (56, 8)], 8, light(wood, 0.1), lw=2)
    s.add("</g>")
    s.flat(rrect_d(8, 8, 48, 48, 2), "none", lw=2.4)
    s.flat(d, "none", lw=3)
    return s


def bridge():
    s = Svg(64, 64)
    s.stroke("M-2,4 Q32,12 66,4", 2.4, "#7a4626")
    for x in (2, 18, 34, 50):
        s.blob(rrect_d(x, 8, 13, 14, 2), "#d39a5a", sx=0, sy=2, lw=2.2)
    return s


def stalactite():
    s = Svg(64, 64)
    for x, w, h in ((18, 10, 40), (36, 13, 54), (50, 7, 26)):
        s.blob(poly_d([(x - w, 0), (x + w, 0), (x + 1, h)]), "#8a7fa6", sx=2, sy=0)
    return s


def crystal():
    s = Svg(64, 64)
    for x, h, a, col in ((22, 30, -15, "#8fe3ff"), (40, 24, 18, "#c89bff"), (31, 40, 0, "#6cd5ff")):
        s.add(f'<g transform="rotate({a} {x} 64)">')
        s.blob(poly_d([(x - 7, 64), (x - 7, 64 - h + 8), (x, 64 - h), (x + 7, 64 - h + 8), (x + 7, 64)]), col,
               hi=poly_d([(x - 4, 60), (x - 4, 64 - h + 10), (x - 1, 64 - h + 6), (x - 1, 60)]))
        s.add("</g>")
    return s


def ice_block():
    s = Svg(64, 64)
    d = rrect_d(2, 2, 60, 60, 6)
    s.blob(d, "#aee4ff", sx=-3, sy=-3, lw=3, hi=poly_d([(10, 44), (10, 10), (44, 10)]))
    return s


def shell():
    s = Svg(64, 64)
    d = smooth_d([(16, 60), (18, 44), (32, 36), (46, 44), (48, 60)], closed=False) + " Z"
    s.blob(d, "#ffb3a0")
    for x in (22, 32, 42):
        s.stroke(f"M32,60 L{x},40", 1.6, dark("#ffb3a0", 0.4))
    return s
