"""Map objects: water, gold and used blocks, strawberry coins, the star and its sparkle,
and brick debris.

Water and blocks are drawn at half scale by the game, so they are 128 texels for a
64-pixel cell (scale 2 here); coins, stars and debris are drawn at full scale.
"""

import math

from svg import Svg, dark, ellipse_d, f, light, mix, poly_d, rrect_d, smooth_d, star_d

WATER = "#2f8fe0"
GOLD = "#ffc21f"
USED = "#b9825a"
BRICK = "#d4623a"
MORTAR = "#f2c49b"
BERRY = "#ee2f45"
SEED = "#ffe27a"
LEAF = "#4fc443"
STAR = "#ffd02a"
STAR_GREY = "#b9b6c9"


def water_frame(i, frames=5):
    """A 64 x 64 cell of water that tiles in both directions; ripples drift to the right."""
    s = Svg(64, 64)
    s.add(f'<rect width="64" height="64" fill="{WATER}"/>')
    shift = 64 * i / frames
    for row, (y, amp, color, width) in enumerate(((10, 2.5, "#6cc4ff", 3), (30, 2, "#55b2f5", 2.4),
                                                   (50, 2.5, "#6cc4ff", 3))):
        d = ""
        for k in range(-64, 129, 4):  # two periods so the drift never shows an end
            x = k + shift * (1 if row % 2 == 0 else -1)
            yy = y + amp * math.sin(2 * math.pi * k / 32)
            d += f"{'M' if not d else 'L'}{f(x)},{f(yy)}"
        s.stroke(d, width, color, opacity=0.9)
    for k, (x, y) in enumerate(((12, 20), (40, 42), (54, 14), (26, 58))):
        on = (i + k) % frames
        if on < 2:  # little glints that come and go
            r = 1.6 if on == 0 else 1.0
            s.add(f'<circle cx="{f((x + shift) % 64)}" cy="{y}" r="{r}" fill="#e6f7ff"/>')
    return s


def _block(s, color, inset=1.6):
    d = rrect_d(inset, inset, 64 - 2 * inset, 64 - 2 * inset, 8)
    cid = s.blob(d, color, sx=0, sy=0)
    s.add(f'<g clip-path="url(#{cid})">'
          f'<path d="M0,0 H64 L52,12 H12 V52 L0,64 Z" fill="{light(color, 0.35)}"/>'
          f'<path d="M64,64 H0 L12,52 H52 V12 L64,0 Z" fill="{dark(color, 0.2)}"/></g>')
    s.flat(rrect_d(10, 10, 44, 44, 4), color, lw=0)
    s.flat(d, "none", lw=3)
    for x, y in ((7, 7), (57, 7), (7, 57), (57, 57)):
        s.add(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{dark(color, 0.35)}"/>')
    return cid


HEART = ("M32,47 C26,42 16,35 16,25.5 C16,19.5 20.5,16 25,16 C28,16 30.8,18 32,21 "
         "C33.2,18 36,16 39,16 C43.5,16 48,19.5 48,25.5 C48,35 38,42 32,47 Z")


def gold_block_frame(i, frames=10):
    """The gold block with a heart on it; a glint sweeps across once per cycle."""
    s = Svg(64, 64)
    cid = _block(s, GOLD)
    glow = 0.5 + 0.5 * math.cos(2 * math.pi * i / frames)
    s.add(f'<path d="{HEART}" fill="{dark(GOLD, 0.28)}" transform="translate(1.5,2)"/>')
    s.flat(HEART, mix_heart(glow), lw=2.4, stroke=dark(GOLD, 0.6))
    s.add(f'<path d="{ellipse_d(25, 23, 3.2, 2.2)}" fill="#ffffff" fill-opacity="0.7"/>')
    x = -30 + 130 * i / (frames * 0.6)
    if x < 100:
        s.add(f'<g clip-path="url(#{cid})"><path d="M{f(x)},0 l12,0 l-30,64 l-12,0 Z" '
              f'fill="#ffffff" fill-opacity="0.55"/><path d="M{f(x + 18)},0 l5,0 l-30,64 l-5,0 Z" '
              'fill="#ffffff" fill-opacity="0.4"/></g>')
    return s


def mix_heart(t):
    """The heart glows a little brighter once per cycle."""
    return mix("#ff4d68", "#ff9aa8", t * 0.6)


def used_block():
    s = Svg(64, 64)
    _block(s, USED)
    for d in ("M22,24 q5,-4 10,0", "M34,40 q5,-4 10,0"):  # dents
        s.stroke(d, 2, dark(USED, 0.4))
    return s


def strawberry_frame(i, frames=24):
    """A strawberry coin turning about its vertical axis, 64 x 64."""
    s = Svg(64, 64)
    a = 2 * math.pi * i / frames
    c = math.cos(a)
    sx = max(abs(c), 0.12)
    back = c < 0
    cy = 34 + math.sin(a) * 1.5
    def X(x):
        return 32 + (x - 32) * sx
    body = [(32, cy + 20), (17, cy + 4), (15, cy - 8), (22, cy - 14), (32, cy - 13), (42, cy - 14),
            (49, cy - 8), (47, cy + 4)]
    color = dark(BERRY, 0.12) if back else BERRY
    s.blob(smooth_d([(X(x), y) for x, y in body]), color, sx=2 * sx, sy=2.4,
           hi=None if back else ellipse_d(X(23), cy - 7, 3.5 * sx, 2.2))
    for k, (x, y) in enumerate(((24, -5), (32, -7), (40, -5), (28, 2), (36, 2), (22, 3), (42, 3),
                                (32, 9), (27, 14 - 5), (37, 9))):
        xs = X(x)
        if abs(x - 32) * sx < 14:
            s.add(f'<path d="{ellipse_d(xs, cy + y, 1.2 * max(sx, 0.5), 1.7)}" fill="{SEED}"/>')
    leaves = [(X(20), cy - 13), (X(25), cy - 19), (X(29), cy - 16), (X(32), cy - 22), (X(35), cy - 16),
              (X(39), cy - 19), (X(44), cy - 13), (X(32), cy - 11)]
    s.blob(smooth_d(leaves, tension=0.5), LEAF, sx=sx, sy=1.2, lw=2.2)
    s.line([(32, cy - 20), (X(33.5), cy - 27)], 2.4, dark(LEAF, 0.2), lw=1.6)
    return s


def star_picture(color, w=50, h=46):
    """The five-pointed star that fills the HUD slots, 50 x 46."""
    s = Svg(w, h)
    r = 22.8
    p = star_d(w / 2, 2.3 + r, r, r * 0.5)
    s.blob(poly_d(p), color, sx=1.6, sy=2.2, lw=2.6,
           hi=poly_d([(18.5, 17), (23.5, 8), (24.5, 17)]))
    return s


def sparkle_frame(i):
    """Star sparkle when a star completes or a coin is collected: glow, burst, flash, fade."""
    s = Svg(50, 46)
    cx, cy = 25, 25
    if i < 3:  # rays between the star's points, growing, kept inside the frame
        for k in range(5):
            a = math.radians(-54 + 72 * k)
            r0, r1 = 12 + 2 * i, min(15 + 2.5 * i, 18.5)
            s.stroke(f"M{f(cx + r0 * math.cos(a))},{f(cy + r0 * math.sin(a))} "
                     f"L{f(cx + r1 * math.cos(a))},{f(cy + r1 * math.sin(a))}", 3.4, "#fff6b0")
    scale = (1.0, 1.08, 0.92, 0.7)[i]
    color = ("#ffe066", "#fff1a0", "#ffffff", STAR)[i]
    r = 20 * scale
    s.blob(poly_d(star_d(cx, cy, r, r * 0.5)), color, sx=1, sy=1.4, lw=2.4)
    for k, (x, y) in enumerate(((6, 8), (44, 10), (42, 40), (8, 38))):
        if (k + i) % 2 == 0:
            d = poly_d(star_d(x, y, 4 + (i % 2), 1.4, n=4, rot=0))
            s.add(f'<path d="{d}" fill="#ffffff" stroke="{dark(STAR, 0.3)}" stroke-width="1"/>')
    return s


DEBRIS = [
    [(2, 4), (20, 1), (23, 14), (9, 19)],
    [(1, 2), (18, 5), (16, 20), (4, 15)],
    [(3, 1), (22, 3), (19, 17), (1, 12)],
    [(1, 6), (13, 1), (21, 9), (14, 19), (3, 16)],
]


def debris_frame(k):
    s = Svg(26, 24)
    p = [(x + 1, y + 1.5) for x, y in DEBRIS[k]]
    cid = s.blob(poly_d(p), BRICK, sx=1.4, sy=1.6, lw=2.2)
    s.add(f'<g clip-path="url(#{cid})"><path d="M0,{10 + k} H26" stroke="{MORTAR}" stroke-width="2.4"/></g>')
    s.flat(poly_d(p), "none", lw=2.2)
    return s


def frames():
    out = {}
    for i in range(5):
        out[f"water{i + 1}.png"] = (water_frame(i), 2)
    for i in range(10):
        out[f"glod_block{i + 1}.png"] = (gold_block_frame(i), 2)
    out["block.png"] = (used_block(), 2)
    for i in range(24):
        out[f"strawberry{i + 1}.png"] = (strawberry_frame(i), 1)
    for i in range(4):
        out[f"star{i + 1}.png"] = (sparkle_frame(i), 1)
        out[f"block_debris{i + 1}.png"] = (debris_frame(i), 1)
    return out

