"""Enemies and the moving heart, each frame exactly the size of the creature's box.

Snail and crab face right and stand on the bottom row; the hornet faces left; the
hedgehog faces left and stands on row 56 of its 140 x 80 frame, because the game
anchors it 24 pixels below its feet.
"""

import math

from svg import OUT, Svg, circle_d, dark, ellipse_d, f, light, poly_d, smooth_d

WHITE = "#ffffff"


def _eye(s, x, y, r, look=(1, 0), lid=False):
    s.add(f'<path d="{circle_d(x, y, r)}" fill="{WHITE}" stroke="{OUT}" stroke-width="2"/>')
    px, py = x + look[0] * r * 0.35, y + look[1] * r * 0.35
    s.add(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(r * 0.55)}" fill="{OUT}"/>'
          f'<circle cx="{f(px + r * 0.2)}" cy="{f(py - r * 0.25)}" r="{f(r * 0.2)}" fill="{WHITE}"/>')
    if lid:  # a grumpy lid: the eye's top third in the outline colour
        s.add(f'<path d="M{f(x - r)},{f(y - r * 0.25)} Q{f(x)},{f(y - r * 0.75)} {f(x + r)},'
              f'{f(y - r * 0.55)} L{f(x + r)},{f(y - r)} L{f(x - r)},{f(y - r)} Z" fill="{OUT}"/>')


def _x_eye(s, x, y, r):
    s.stroke(f"M{f(x - r)},{f(y - r)} L{f(x + r)},{f(y + r)} M{f(x + r)},{f(y - r)} "
             f"L{f(x - r)},{f(y + r)}", 2.6)


# Snail ("mouse" frames): 100 x 60, facing right.
SNAIL_BODY = "#b5e35a"
SNAIL_SHELL = "#ff9640"


def snail_frame(i, dead=False):
    s = Svg(100, 60)
    t = 2 * math.pi * i / 6
    stretch = math.sin(t) * 3  # the foot pushes the head forward and pulls it back
    bob = max(0.0, math.cos(t)) * 1.5
    head_x = 82 + stretch
    for k, (dx, tip) in enumerate(((-6, -3), (3, 3))):  # eye stalks, far one first
        wob = math.sin(t + k) * 2
        base = (head_x + dx * 0.3, 24)
        top = (head_x + dx + tip + wob, 7 + abs(wob) * 0.4)
        s.line([base, top], 3.2, dark(SNAIL_BODY, 0.15 if k == 0 else 0))
        if not dead:
            _eye(s, top[0], top[1], 4.6)
    body = smooth_d([(8, 57), (20, 51), (60, 49 - bob), (head_x - 10, 36), (head_x - 4, 20),
                     (head_x + 6, 20), (head_x + 11, 34), (head_x + 10, 52), (head_x + 2, 58),
                     (40, 58.5)], tension=0.8)
    s.blob(body, SNAIL_BODY, hi=ellipse_d(head_x + 1, 27, 2.5, 4))
    s.stroke(f"M{f(head_x + 2)},{f(38)} Q{f(head_x + 6)},{f(42)} {f(head_x + 9)},{f(37)}", 2)
    sx, sy = 42 - stretch * 0.3, 31 - bob
    s.blob(circle_d(sx, sy, 23), SNAIL_SHELL, hi=ellipse_d(sx - 8, sy - 12, 6, 3.5))
    spiral = " ".join(f"{'M' if k == 0 else 'L'}{f(sx + r * math.cos(a))},{f(sy + r * math.sin(a))}"
                      for k, (a, r) in enumerate((a / 8, 17 - a * 0.65) for a in range(0, 160, 4))
                      if r > 0.5)
    s.stroke(spiral, 2.6, dark(SNAIL_SHELL, 0.45))
    if dead:
        for k, dx in enumerate((-6, 3)):
            _x_eye(s, head_x + dx + (-3, 3)[k], 8, 3.2)
    return s


# Crab: 100 x 60, facing right.
CRAB = "#f2553a"


def crab_frame(i, dead=False):
    s = Svg(100, 60)
    t = 2 * math.pi * i / 9
    cx, cy = 50, 38 + (0 if dead else math.sin(2 * t) * 1.0)
    up = -1 if dead else 1  # the dead crab lies on its back, legs in the air

    for side in (-1, 1):
        for k in range(3):  # legs fan out sideways; the two sides step in turn
            ph = t + k * 2.1 + (0 if side < 0 else math.pi)
            lift = 0 if dead else max(0.0, math.sin(ph)) * 4
            hip = (cx + side * (8 + k * 7), cy + 8 * up)
            knee = (cx + side * (20 + k * 9), cy + (2 - k * 2) * up - lift)
            foot = (cx + side * (24 + k * 9) + (0 if dead else math.cos(ph) * 1.5),
                    (57.5 - lift) if not dead else 14 + k * 4)
            s.line([hip, knee, foot], 3.2, dark(CRAB, 0.2 - 0.05 * k))
    for side in (-1, 1):  # claws on short arms, snapping in turn
        snap = 0 if dead else (math.sin(t + (0 if side < 0 else math.pi)) + 1) * 0.5
        base = (cx + side * 16, cy - 6 * up)
        elbow = (cx + side * 27, cy - 10 * up)
        claw = (cx + side * 31, cy - (16 + snap * 2) * up)
        if dead:
            elbow, claw = (cx + side * 24, cy + 2), (cx + side * 32, cy - 2)
        s.line([base, elbow, claw], 4.5, CRAB)
        s.add(f'<g transform="rotate({f((-20 if side < 0 else 20) if not dead else side * 80)} '
              f'{f(claw[0])} {f(claw[1])})">')
        top = smooth_d([(claw[0] - 7, claw[1] + 2), (claw[0] - 6, claw[1] - 9), (claw[0], claw[1] - 14),
                        (claw[0] + 6, claw[1] - 10), (claw[0] + 2.5, claw[1] - 6 + snap * 2),
                        (claw[0] + 6, claw[1] - 2 + snap * 2), (claw[0] + 4, claw[1] + 3)])
        s.blob(top, CRAB, hi=ellipse_d(claw[0] - 3, claw[1] - 8, 2, 2.5))
        s.add("</g>")
    body = smooth_d([(cx - 25, cy + 4), (cx - 20, cy - 9), (cx, cy - 13), (cx + 20, cy - 9),
                     (cx + 25, cy + 4), (cx + 12, cy + 12), (cx - 12, cy + 12)])
    s.blob(body, CRAB, hi=ellipse_d(cx - 10, cy - 6 * up, 6, 2.5))
    if dead:
        _x_eye(s, cx - 7, cy + 1, 3.2)
        _x_eye(s, cx + 8, cy + 1, 3.2)
        s.stroke(f"M{f(cx - 4)},{f(cy + 7)} Q{f(cx + 1)},{f(cy + 4)} {f(cx + 6)},{f(cy + 7)}", 2)
        return s
    for dx in (-5, 8):
        top = (cx + dx, cy - 21)
        s.line([(cx + dx * 0.8, cy - 10), top], 2.6, CRAB)
        _eye(s, top[0], top[1], 4.8)
    s.stroke(f"M{f(cx - 1)},{f(cy + 2)} Q{f(cx + 4)},{f(cy + 6)} {f(cx + 9)},{f(cy + 2)}", 2)
    return s


# Hornet ("bird" frames): 100 x 80, facing left.
HORNET = "#ffd23a"
WING = "#dff4ff"


def hornet_frame(i):
    s = Svg(100, 80)
    t = 2 * math.pi * i / 8
    y0 = 46 + math.sin(t) * 2.5
    flap = math.sin(t * 2)  # two beats per bob
    def wing(dx, far):
        ang = -20 - flap * 30 + (8 if far else 0)
        s.add(f'<g transform="rotate({f(ang)} {f(50 + dx)} {f(y0 - 10)})">')
        d = smooth_d([(50 + dx, y0 - 10), (38 + dx, y0 - 30), (52 + dx, y0 - 40), (66 + dx, y0 - 32)])
        s.flat(d, WING if not far else dark(WING, 0.1), opacity=0.85, lw=2.2)
        s.stroke(f"M{f(50 + dx)},{f(y0 - 12)} Q{f(50 + dx)},{f(y0 - 26)} {f(56 + dx)},{f(y0 - 34)}",
                 1.3, dark(WING, 0.35))
        s.add("</g>")
    wing(8, True)
    for k in range(3):  # dangling legs
        lx = 42 + k * 9
        s.line([(lx, y0 + 12), (lx + 3, y0 + 21 + math.sin(t + k) * 1.5)], 2.4, OUT, lw=0)
    stinger = poly_d([(86, y0 + 2), (97, y0 + 6), (85, y0 + 10)])
    s.flat(stinger, "#f3f3f3", lw=2.2)
    body = smooth_d([(36, y0 - 3), (58, y0 - 13), (80, y0 - 9), (89, y0 + 5), (78, y0 + 16),
                     (54, y0 + 16), (38, y0 + 9)])
    cid = s.blob(body, HORNET, hi=ellipse_d(60, y0 - 8, 8, 2.5))
    s.add(f'<g clip-path="url(#{cid})">')
    for x in (52, 66, 80):
        s.add(f'<path d="M{x},{f(y0 - 20)} l8,0 l-4,40 l-8,0 Z" fill="{OUT}"/>')
    s.add("</g>")
    s.flat(body, "none")
    head = circle_d(27, y0 - 2, 15)
    s.blob(head, HORNET, hi=ellipse_d(22, y0 - 10, 4, 2.5))
    for dx in (-4, 5):  # antennae
        s.stroke(f"M{f(24 + dx)},{f(y0 - 15)} Q{f(18 + dx)},{f(y0 - 26)} {f(12 + dx)},{f(y0 - 25)}", 2.4)
        s.add(f'<circle cx="{f(12 + dx)}" cy="{f(y0 - 25)}" r="2.6" fill="{OUT}"/>')
    _eye(s, 20, y0 - 4, 6, look=(-1, 0.2), lid=True)
    s.stroke(f"M{f(16)},{f(y0 + 7)} L{f(24)},{f(y0 + 5)}", 2.2)
    wing(0, False)
    return s


# Hedgehog ("spikey" frames): 140 x 80, facing left, feet on row 56.
SPIKE = "#7a4a2e"
FACE = "#f7d7a8"


def hedgehog_frame(i):
    s = Svg(140, 80)
    t = 2 * math.pi * i / 8
    g = 56  # ground row
    bob = abs(math.sin(t)) * 1.5
    cx, cy = 74, g - 22 - bob
    for k in range(4):  # feet: far pair first
        ph = t + (0, math.pi, math.pi / 2, 3 * math.pi / 2)[k]
        fx = cx + (-26, 22, -14, 30)[k] + math.cos(ph) * 5
        fy = g - 3.5 - max(0, math.sin(ph)) * 4
        s.blob(ellipse_d(fx, fy, 7, 4), dark(FACE, 0.3 if k < 2 else 0.12), lw=2.2)
    spikes = []
    n = 10
    for k in range(n + 1):  # a fan of spikes over the back, from the neck to the tail
        a = math.radians(205 + 150 * k / n)
        spikes.append((cx + 8 + 28 * math.cos(a), cy + 8 + 26 * math.sin(a)))
        if k < n:
            a2 = math.radians(205 + 150 * (k + 0.5) / n)
            r = 42 + math.sin(t + k) * 1.2
            spikes.append((cx + 8 + r * math.cos(a2), cy + 8 + r * math.sin(a2) * 0.86))
    back = spikes + [(cx + 34, cy + 18), (cx - 10, cy + 22)]
    s.blob(poly_d(back), SPIKE, hi=None)
    for k in range(1, len(spikes), 2):  # a lighter streak in each spike gives it some depth
        (x0, y0), (x1, y1) = spikes[k - 1], spikes[k]
        s.stroke(f"M{f(x0 + (x1 - x0) * 0.35)},{f(y0 + (y1 - y0) * 0.35)} L{f(x0 + (x1 - x0) * 0.8)},"
                 f"{f(y0 + (y1 - y0) * 0.8)}", 2, light(SPIKE, 0.35))
    body = smooth_d([(cx - 38, cy + 6), (cx - 30, cy - 8), (cx - 12, cy - 12), (cx + 30, cy),
                     (cx + 32, cy + 16), (cx, cy + 21), (cx - 30, cy + 18)])
    s.blob(body, dark(SPIKE, 0.05))
    face = smooth_d([(cx - 52, cy + 8), (cx - 40, cy - 6), (cx - 20, cy - 10), (cx - 10, cy + 4),
                     (cx - 16, cy + 19), (cx - 40, cy + 18)])
    s.blob(face, FACE, hi=ellipse_d(cx - 30, cy - 3, 6, 2.5))
    s.blob(circle_d(cx - 53, cy + 7, 4.5), OUT, lw=0)
    s.add(f'<circle cx="{f(cx - 54.5)}" cy="{f(cy + 5.5)}" r="1.3" fill="{WHITE}"/>')
    _eye(s, cx - 33, cy + 1, 5.2, look=(-1, 0))
    s.stroke(f"M{f(cx - 46)},{f(cy + 14)} Q{f(cx - 40)},{f(cy + 16)} {f(cx - 36)},{f(cy + 12)}", 2)
    s.add(f'<path d="{ellipse_d(cx - 24, cy + 10, 3.4, 2)}" fill="#ff7b8a" fill-opacity="0.6"/>')
    return s


def heart_frame():
    s = Svg(60, 60)
    d = ("M30,54 C22,47 5,37 5,21 C5,11 12,5 20,5 C25,5 28.5,8 30,12 "
         "C31.5,8 35,5 40,5 C48,5 55,11 55,21 C55,37 38,47 30,54 Z")
    s.blob(d, "#ff3d5e", sx=2.5, sy=3, hi=ellipse_d(17, 17, 6, 4))
    s.add(f'<circle cx="25" cy="13" r="2" fill="{WHITE}"/>')
    return s


def frames():
    out = {}
    for i in range(6):
        out[f"mouse{i + 1}.png"] = (snail_frame(i), 1)
    for i in range(9):
        out[f"crab{i + 1}.png"] = (crab_frame(i), 1)
    out["crabdead.png"] = (crab_frame(0, dead=True), 1)
    for i in range(8):
        out[f"bird{i + 1}.png"] = (hornet_frame(i), 1)
        out[f"spikey{i + 1}.png"] = (hedgehog_frame(i), 1)
    out["heart.png"] = (heart_frame(), 1)
    return out

