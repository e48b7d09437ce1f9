"""The hero: a small berry picker in a strawberry cap, seen from the side, facing right.

Frames are 64 x 100, the hero's own box. The game draws them with anchor (0.5, 0.06),
so the feet stand on row 94 (6 rows above the bottom of the frame).
"""

from svg import OUT, Svg, circle_d, dark, ellipse_d, f, smooth_d

W, H = 64, 100
GROUND = 94

SKIN = "#ffcf9e"
HAIR = "#8a4a22"
CAP = "#ee2f45"
SEED = "#ffe27a"
LEAF = "#4fc443"
SHIRT = "#ffc933"
PANTS = "#3d6fdc"
SHOE = "#8b4a2b"

# Joint positions per pose: hips, knees and feet of the far (b) and near (n) leg,
# shoulders, elbows and hands of the arms, the body's lift and lean, the face.
POSES = {
    "run1.png": dict(lift=0, lean=0, face="smile",
                     bleg=[(29, 72), (28, 83), (27, 92)], nleg=[(35, 72), (37, 83), (38, 92)],
                     barm=[(29, 54), (26, 61), (27, 68)], narm=[(36, 54), (38, 61), (37, 68)]),
    "run2.png": dict(lift=1, lean=4, face="smile",
                     bleg=[(29, 72), (22, 80), (15, 86)], nleg=[(35, 72), (43, 81), (47, 92)],
                     barm=[(30, 54), (38, 58), (44, 55)], narm=[(35, 54), (29, 61), (22, 63)]),
    "run3.png": dict(lift=-2, lean=4, face="smile",
                     bleg=[(29, 72), (25, 78), (18, 79)], nleg=[(35, 72), (36, 82), (34, 92)],
                     barm=[(30, 54), (32, 61), (36, 66)], narm=[(35, 54), (33, 61), (29, 66)]),
    "run4.png": dict(lift=1, lean=4, face="smile",
                     bleg=[(29, 72), (37, 81), (44, 92)], nleg=[(35, 72), (28, 81), (17, 86)],
                     barm=[(30, 54), (24, 60), (18, 61)], narm=[(36, 54), (43, 58), (48, 54)]),
    "jump1.png": dict(lift=-4, lean=2, face="grin",
                      bleg=[(29, 72), (27, 82), (23, 91)], nleg=[(35, 72), (44, 74), (42, 85)],
                      barm=[(30, 54), (24, 61), (18, 66)], narm=[(36, 53), (44, 47), (52, 40)]),
    "jump2.png": dict(lift=-2, lean=-2, face="oh",
                      bleg=[(29, 72), (25, 81), (22, 90)], nleg=[(35, 72), (40, 81), (43, 89)],
                      barm=[(29, 54), (20, 50), (11, 46)], narm=[(36, 54), (46, 52), (55, 48)]),
    "dead.png": dict(lift=-2, lean=0, face="dead",
                     bleg=[(28, 72), (22, 81), (18, 90)], nleg=[(36, 72), (42, 81), (46, 90)],
                     barm=[(29, 54), (21, 48), (13, 41)], narm=[(36, 54), (46, 56), (56, 53)]),
}


def _leg(s, p, far):
    color = dark(PANTS, 0.18) if far else PANTS
    s.line(p, 8.5, color)
    (kx, _), (fx, fy) = p[1], p[2]
    toe = 1 if fx >= kx - 3 else -1  # shoes point the way the foot swings
    d = ellipse_d(fx + 2.5 * toe, fy - 1.5, 6.5, 4)
    s.blob(d, dark(SHOE, 0.2) if far else SHOE, lw=2.2)


def _arm(s, p, far):
    color = dark(SKIN, 0.15) if far else SKIN
    s.line(p[:2], 6.5, dark(SHIRT, 0.15) if far else SHIRT)  # short sleeve up to the elbow
    s.line(p[1:], 5.5, color)
    hx, hy = p[2]
    s.blob(circle_d(hx, hy, 3.6), color, lw=2.2, sx=0.8, sy=0.8)


def _torso(s):
    shirt = smooth_d([(24, 52), (32, 49), (41, 52), (43, 62), (41, 70), (24, 70), (22, 62)])
    s.blob(shirt, SHIRT, hi=ellipse_d(28, 56, 3, 2.2))
    pants = smooth_d([(23, 64), (42, 64), (43, 72), (38, 76), (27, 76), (22, 72)])
    s.blob(pants, PANTS)
    s.stroke("M26,64 L27,53 M39,64 L38,53", 2.4, PANTS)  # braces over the shirt
    s.add(f'<circle cx="27" cy="63.5" r="1.6" fill="{SEED}" stroke="{OUT}" stroke-width="1"/>'
          f'<circle cx="38.5" cy="63.5" r="1.6" fill="{SEED}" stroke="{OUT}" stroke-width="1"/>')


def _face(s, kind):
    if kind == "dead":
        for cx in (36, 45):
            s.stroke(f"M{cx - 2.6},33.4 L{cx + 2.6},38.6 M{cx + 2.6},33.4 L{cx - 2.6},38.6", 2.2)
        s.stroke("M36,45 Q38.5,43 41,45 Q43.5,47 46,45", 1.8)
        return
    for cx in (37, 45.5):
        s.add(f'<path d="{ellipse_d(cx, 36.5, 3.2, 4.1)}" fill="#ffffff" stroke="{OUT}" '
              'stroke-width="1.6"/>')
        s.add(f'<circle cx="{f(cx + 1)}" cy="37.1" r="2.2" fill="{OUT}"/>'
              f'<circle cx="{f(cx + 1.7)}" cy="36" r="0.8" fill="#ffffff"/>')
    s.add(f'<path d="{ellipse_d(47.5, 43, 3, 2)}" fill="#ff7b8a" fill-opacity="0.6"/>')
    if kind == "smile":
        s.stroke("M38.5,44.5 Q41.5,47.5 44.5,44.5", 1.8)
    elif kind == "grin":
        s.add(f'<path d="M37.5,43.8 Q41.5,50 45.5,43.8 Z" fill="#c2273a" stroke="{OUT}" '
              'stroke-width="1.6" stroke-linejoin="round"/>')
    else:  # "oh": falling, surprised
        s.add(f'<path d="{ellipse_d(41.5, 45.5, 2, 2.6)}" fill="#c2273a" stroke="{OUT}" '
              'stroke-width="1.6"/>')


def _head(s, face):
    # Hair tufts behind the ear, then the head, ear and face.
    s.blob(smooth_d([(17, 30), (25, 29), (28, 42), (23, 47), (16, 42)]), HAIR)
    s.blob(circle_d(33, 35, 15.5), SKIN, hi=ellipse_d(38, 26, 4, 2.5))
    s.blob(ellipse_d(26.5, 39, 2.4, 3.1), dark(SKIN, 0.08), lw=1.8, sx=0.8, sy=0.8)
    s.blob(ellipse_d(48.5, 40.5, 2.3, 2.6), SKIN, lw=1.8, sx=0.6, sy=0.6)  # nose
    _face(s, face)
    # The strawberry cap with its brim to the front and a tuft of leaves on top.
    brim = smooth_d([(42, 26.5), (52, 25.5), (58, 26.5), (58.5, 29.5), (52, 30.5), (42, 30.5)],
                    tension=0.5)
    s.blob(brim, dark(CAP, 0.08), sx=0.5, sy=0.9, lw=2.2)
    cap = smooth_d([(16.5, 33), (18, 22), (27, 15), (38, 15), (46, 20), (49.5, 28.5),
                    (33, 28.5), (20, 32)], tension=0.9)
    s.blob(cap, CAP, hi=ellipse_d(30, 19.5, 5, 2.3))
    for x, y in ((22, 26), (28, 22), (34, 20), (40, 22), (26, 29.5), (44, 26), (35, 26.5)):
        s.add(f'<path d="{ellipse_d(x, y, 0.9, 1.3)}" fill="{SEED}"/>')
    leaves = smooth_d([(24, 16), (29, 14), (27, 8), (32, 12), (36, 6), (37, 13), (43, 11),
                       (40, 16), (32, 17.5)], tension=0.6)
    s.blob(leaves, LEAF, lw=2.2)
    s.line([(33, 10), (34, 5.5)], 2.2, dark(LEAF, 0.2), lw=1.6)


def hero_frame(name):
    p = POSES[name]
    s = Svg(W, H)
    # Drawn a shade smaller about the feet, so leaning poses keep the cap inside the frame.
    s.add(f'<g transform="translate(32,{GROUND}) scale(0.95) translate(-32,-{GROUND})">')
    lift, lean = p["lift"], p["lean"]
    up = f"translate(0,{f(lift)})"
    # Body and head lean into the run around the hips.
    body = f"{up} rotate({f(lean)} 32 74)"
    s.add(f'<g transform="{body}">')
    _arm(s, p["barm"], far=True)
    s.add("</g>")
    for key, far in (("bleg", True), ("nleg", False)):
        (hx, hy), knee, foot = p[key]
        _leg(s, [(hx, hy + lift), knee, foot], far)
    s.add(f'<g transform="{body}">')
    _torso(s)
    s.add("</g>")
    s.add(f'<g transform="{body}">')
    _head(s, p["face"])
    _arm(s, p["narm"], far=False)
    s.add("</g></g>")
    return s


def frames():
    """{frame name: (picture, scale)} for the hero sheet."""
    return {name: (hero_frame(name), 1) for name in POSES}

