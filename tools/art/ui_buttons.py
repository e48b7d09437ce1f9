"""Buttons: a round or pill-shaped candy button with a lip, in a normal and a pressed
state ("NAME.png" and "NAME_pressed.png"), with a white outlined icon or label.

The pressed state is the same size: the face sinks onto its lip and darkens, so a
layout can swap the two images without moving anything.
"""

import math

from svg import OUT, Svg, dark, f, poly_d, rrect_d, star_d

GREEN = "#4cc23a"
BLUE = "#3a8ee8"
ORANGE = "#ff9a1f"
RED = "#ef3f4a"
PURPLE = "#a05ae0"
PINK = "#ff5c8a"
ICON = "#ffffff"
LIP = 6


def _face(s, x, y, w, h, color, pressed, round_):
    """The button body; returns the centre of its face."""
    r = min(w, h) / 2 if round_ else min(w, h) * 0.32
    lip = 0 if pressed else LIP
    top = y + (LIP - lip)
    s.flat(rrect_d(x, y + LIP, w, h - LIP, r), dark(color, 0.45), lw=3)
    face_color = dark(color, 0.15) if pressed else color
    d = rrect_d(x, top, w, h - LIP, r)
    cid = s.blob(d, face_color, sx=0, sy=0, lw=3)
    s.add(f'<g clip-path="url(#{cid})"><path d="{rrect_d(x - 4, top + (h - LIP) * 0.55, w + 8, h, r)}" '
          f'fill="{dark(face_color, 0.12)}"/>'
          f'<path d="{rrect_d(x + w * 0.12, top + 4, w * 0.76, (h - LIP) * 0.28, (h - LIP) * 0.14)}" '
          f'fill="#ffffff" fill-opacity="0.35"/></g>')
    s.flat(d, "none", lw=3)
    return x + w / 2, top + (h - LIP) / 2


def button(w, h, color, icon, pressed=False, round_=True, alpha=None):
    s = Svg(w, h)
    if alpha is not None:
        s.add(f'<g opacity="{alpha}">')
    cx, cy = _face(s, 3, 3, w - 6, h - 6, color, pressed, round_)
    icon(s, cx, cy, (min(w, h) - LIP) / 96)
    if alpha is not None:
        s.add("</g>")
    return s


def pair(name, w, h, color, icon, round_=True, alpha=None):
    return {f"{name}.png": (button(w, h, color, icon, False, round_, alpha), 1),
            f"{name}_pressed.png": (button(w, h, color, icon, True, round_, alpha), 1)}


# Icons, drawn around (cx, cy) at scale k (1 = sized for a 96-pixel button).

def _shape(s, points, cx, cy, k):
    s.flat(poly_d([(cx + x * k, cy + y * k) for x, y in points]), ICON, lw=3)


def icon_play(s, cx, cy, k):
    _shape(s, [(-13, -20), (21, 0), (-13, 20)], cx + 2 * k, cy, k)


def icon_pause(s, cx, cy, k):
    for dx in (-10, 10):
        s.flat(rrect_d(cx + (dx - 6) * k, cy - 19 * k, 12 * k, 38 * k, 3 * k), ICON, lw=3)


ARROW = [(-24, 0), (-4, -20), (-4, -9), (22, -9), (22, 9), (-4, 9), (-4, 20)]


def icon_left(s, cx, cy, k):
    _shape(s, ARROW, cx, cy, k)


def icon_right(s, cx, cy, k):
    _shape(s, [(-x, y) for x, y in ARROW], cx, cy, k)


def icon_jump(s, cx, cy, k):
    _shape(s, [(y, x) for x, y in ARROW], cx, cy, k)


def icon_next(s, cx, cy, k):
    _shape(s, [(-18, -19), (10, 0), (-18, 19)], cx - 2 * k, cy, k)
    s.flat(rrect_d(cx + 11 * k, cy - 19 * k, 9 * k, 38 * k, 2.5 * k), ICON, lw=3)


def _arc_arrow(s, cx, cy, k, start, end, r, head_len=14):
    """A thick circular arrow from angle start to end (degrees), with its head at the end."""
    a0, a1 = math.radians(start), math.radians(end)
    p0 = (cx + r * k * math.cos(a0), cy + r * k * math.sin(a0))
    p1 = (cx + r * k * math.cos(a1), cy + r * k * math.sin(a1))
    large = 1 if (end - start) % 360 > 180 else 0
    d = f"M{f(p0[0])},{f(p0[1])} A{f(r * k)},{f(r * k)} 0 {large},1 {f(p1[0])},{f(p1[1])}"
    s.stroke(d, 15 * k, OUT, cap="butt")
    s.stroke(d, 9 * k, ICON, cap="butt")
    tx, ty = -math.sin(a1), math.cos(a1)  # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)
    hl, hw = head_len * k, 12 * k
    tip = (p1[0] + tx * hl, p1[1] + ty * hl)
    s.flat(poly_d([(p1[0] + nx * hw, p1[1] + ny * hw), tip, (p1[0] - nx * hw, p1[1] - ny * hw)]),
           ICON, lw=3)


def icon_restart(s, cx, cy, k):
    _arc_arrow(s, cx, cy, k, -30, 250, 17)


def icon_back(s, cx, cy, k):
    k *= 1.25
    d = (f"M{f(cx + 16 * k)},{f(cy + 18 * k)} L{f(cx + 16 * k)},{f(cy)} "
         f"Q{f(cx + 16 * k)},{f(cy - 10 * k)} {f(cx + 4 * k)},{f(cy - 10 * k)} L{f(cx - 6 * k)},{f(cy - 10 * k)}")
    s.stroke(d, 16 * k, OUT, cap="butt")
    s.stroke(d, 10 * k, ICON, cap="butt")
    _shape(s, [(-24, -10), (-6, -26), (-6, 6)], cx, cy, k)


def icon_home(s, cx, cy, k):
    _shape(s, [(-22, -2), (0, -22), (22, -2), (16, -2), (16, 20), (5, 20), (5, 7), (-5, 7),
               (-5, 20), (-16, 20), (-16, -2)], cx, cy, k)


def icon_star(s, cx, cy, k, color="#ffe04a"):
    s.flat(poly_d(star_d(cx, cy + 2 * k, 24 * k, 11 * k)), color, lw=3)


def icon_check(s, cx, cy, k):
    s.line([(cx - 17 * k, cy + 1 * k), (cx - 5 * k, cy + 13 * k), (cx + 18 * k, cy - 14 * k)],
           10 * k, ICON, lw=3)


def _cross(s, cx, cy, a, width, color, lw):
    d = f"M{f(cx - a)},{f(cy - a)} L{f(cx + a)},{f(cy + a)} M{f(cx + a)},{f(cy - a)} L{f(cx - a)},{f(cy + a)}"
    s.stroke(d, width + 2 * lw, OUT)  # both outlines first, so the strokes merge at the centre
    s.stroke(d, width, color)


def icon_cross(s, cx, cy, k):
    _cross(s, cx, cy, 14 * k, 10 * k, ICON, 3)


def icon_more(s, cx, cy, k):
    for dx in (-11, 11):
        for dy in (-11, 11):
            s.flat(rrect_d(cx + (dx - 8) * k, cy + (dy - 8) * k, 16 * k, 16 * k, 4 * k), ICON, lw=3)


def _speaker(s, cx, cy, k):
    _shape(s, [(-22, -8), (-12, -8), (2, -20), (2, 20), (-12, 8), (-22, 8)], cx, cy, k)


def icon_sound_on(s, cx, cy, k):
    k *= 1.2
    _speaker(s, cx - 4 * k, cy, k)
    for r in (10, 19):
        d = (f"M{f(cx + 4 * k + r * k * 0.7)},{f(cy - r * k * 0.7)} "
             f"A{f(r * k)},{f(r * k)} 0 0,1 {f(cx + 4 * k + r * k * 0.7)},{f(cy + r * k * 0.7)}")
        s.stroke(d, 9 * k, OUT)
        s.stroke(d, 4.5 * k, ICON)


def icon_sound_off(s, cx, cy, k):
    k *= 1.2
    _speaker(s, cx - 8 * k, cy, k)
    _cross(s, cx + 16 * k, cy, 9 * k, 6.5 * k, "#ff5a5a", 2.5)


def label(text, size=40, icon=None):
    def draw(s, cx, cy, k):
        x = cx
        if icon:
            icon(s, cx - 62 * k, cy, k * 0.8)
            x = cx + 20 * k
        s.text(x, cy + size * 0.36 * k, text, size * k, ICON, lw=7 * k)
    return draw


def frames():
    out = {}
    out.update(pair("btn_play", 240, 104, GREEN, label("PLAY", 46, icon_play), round_=False))
    out.update(pair("btn_back", 88, 88, BLUE, icon_back))
    out.update(pair("btn_pause", 80, 80, ORANGE, icon_pause))
    for name, icon in (("btn_left", icon_left), ("btn_right", icon_right), ("btn_jump", icon_jump)):
        out.update(pair(name, 120, 120, BLUE, icon, alpha=0.8))
    out.update(pair("btn_resume", 96, 96, GREEN, icon_play))
    out.update(pair("btn_restart", 96, 96, ORANGE, icon_restart))
    out.update(pair("btn_next", 96, 96, GREEN, icon_next))
    out.update(pair("btn_menu", 96, 96, BLUE, icon_home))
    out.update(pair("btn_rate", 96, 96, PINK, icon_star))
    out.update(pair("btn_yes", 96, 96, GREEN, icon_check))
    out.update(pair("btn_no", 96, 96, RED, icon_cross))
    out.update(pair("btn_more", 96, 96, PURPLE, icon_more))
    out.update(pair("btn_close", 64, 64, RED, icon_cross))
    out.update(pair("btn_rate_wide", 240, 96, PINK, label("RATE", 42, icon_star), round_=False))
    out["sound_on.png"] = (button(80, 80, BLUE, icon_sound_on), 1)
    out["sound_off.png"] = (button(80, 80, dark(BLUE, 0.2), icon_sound_off), 1)
    return out
