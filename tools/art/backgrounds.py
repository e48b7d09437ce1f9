"""Full-screen backgrounds, 960 x 540: the main menu's meadow and the level screen's sky."""

import math
import random

from items import strawberry_frame
from svg import OUT, Svg, circle_d, dark, ellipse_d, f, smooth_d

SKY_TOP = "#5fb8f5"
SKY_LOW = "#c9ecff"


def cloud_d(x, y, w, h=None):
    """A puffy cloud whose flat bottom is at y, w wide and h (by default 0.42 w) high."""
    h = h or w * 0.42
    p = [(x, y), (x + w * 0.02, y - h * 0.45), (x + w * 0.2, y - h * 0.7), (x + w * 0.36, y - h),
         (x + w * 0.58, y - h * 0.92), (x + w * 0.76, y - h * 0.62), (x + w * 0.96, y - h * 0.42),
         (x + w, y)]
    return smooth_d(p, tension=1.1)


def sky(s, top=SKY_TOP, low=SKY_LOW):
    s.add(f'<rect width="{s.w}" height="{s.h}" fill="{s.gradient([(0, top), (1, low)])}"/>')


def sun(s, x, y, r):
    for k in range(12):
        a = math.radians(k * 30)
        s.add(f'<path d="M{f(x + r * 1.15 * math.cos(a - 0.12))},{f(y + r * 1.15 * math.sin(a - 0.12))} '
              f'L{f(x + r * 1.6 * math.cos(a))},{f(y + r * 1.6 * math.sin(a))} '
              f'L{f(x + r * 1.15 * math.cos(a + 0.12))},{f(y + r * 1.15 * math.sin(a + 0.12))} Z" '
              f'fill="#ffe97a" fill-opacity="0.8"/>')
    s.blob(circle_d(x, y, r), "#ffd84a", sx=3, sy=3, hi=ellipse_d(x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.2))


def hills(s, y, color, amp, period, phase, lw=3):
    p = [(-20, s.h + 20)]
    for k in range(0, s.w + 41, 20):
        p.append((k - 20, y - amp * (0.5 + 0.5 * math.sin(2 * math.pi * k / period + phase))))
    p.append((s.w + 20, s.h + 20))
    d = "M" + " L".join(f"{f(x)},{f(yy)}" for x, yy in p) + " Z"
    s.flat(d, color, lw=lw)


def bush_row(s, y, color, rng, count, size):
    for k in range(count):
        x = (k + 0.5) * s.w / count + rng.uniform(-20, 20)
        r = size * rng.uniform(0.8, 1.2)
        d = smooth_d([(x - r * 1.6, y + 6), (x - r * 1.4, y - r * 0.6), (x - r * 0.6, y - r * 1.1),
                      (x + r * 0.3, y - r * 1.2), (x + r * 1.2, y - r * 0.7), (x + r * 1.6, y + 6)], tension=1)
        s.blob(d, color)
        for j in range(3):  # a few berries on each bush
            bx = x + rng.uniform(-r, r)
            by = y - rng.uniform(0.1, 0.7) * r
            s.add(f'<path d="{circle_d(bx, by, 4.5)}" fill="#ee2f45" stroke="{OUT}" stroke-width="2"/>')


def menu_background():
    s = Svg(960, 540)
    rng = random.Random(7)
    sky(s)
    sun(s, 830, 96, 46)
    for x, y, w in ((60, 120, 170), (330, 80, 120), (560, 150, 190), (760, 230, 110)):
        s.flat(cloud_d(x, y, w), "#ffffff", lw=3)
        s.flat(f"M{x + 10},{y - 4} H{x + w - 10}", "none", lw=0)
    hills(s, 330, "#a7dd8a", 60, 520, 0.4)
    hills(s, 390, "#7ccb5e", 50, 380, 2.0)
    bush_row(s, 430, "#4fae45", rng, 7, 26)
    hills(s, 470, "#5cbf4a", 16, 300, 1.0)
    s.flat("M-5,478 H965 V545 H-5 Z", "#a8643a", lw=3)  # dirt strip
    s.flat(smooth_d([(-10, 470)] + [(x, 478 + (8 if (x // 40) % 2 else 2)) for x in range(0, 981, 40)]
                    + [(970, 470), (970, 460), (-10, 460)]), "#5cbf4a", lw=3)
    for k in range(14):  # pebbles in the dirt
        x, y = rng.uniform(10, 950), rng.uniform(500, 530)
        s.add(f'<path d="{ellipse_d(x, y, rng.uniform(4, 8), 3)}" fill="{dark("#a8643a", 0.25)}"/>')
    for x, y, a in ((120, 474, -10), (840, 478, 14), (470, 476, 6)):  # berries dropped on the grass
        s.embed(strawberry_frame(0), f"translate({x - 32},{y - 40}) rotate({a} 32 32)")
    return s


def level_background():
    s = Svg(960, 540)
    sky(s, "#6cc2f7", "#dff4ff")
    for x, y, w in ((40, 140, 150), (300, 90, 100), (520, 170, 170), (800, 110, 130)):
        s.add(f'<path d="{cloud_d(x, y, w)}" fill="#ffffff" fill-opacity="0.75"/>')
    hills(s, 430, "#bfe6c8", 70, 600, 1.2, lw=0)
    hills(s, 480, "#a4dbb0", 50, 420, 3.0, lw=0)
    return s


def frames():
    return {"bg_menu.png": (menu_background(), 1), "bg_level.png": (level_background(), 1)}
