"""Panels, dialog boxes, title ribbons, lettering, level tiles, the lock, the stars and
the small HUD pieces."""

from items import STAR, STAR_GREY, star_picture, strawberry_frame
from svg import OUT, Svg, circle_d, dark, ellipse_d, poly_d, rrect_d, smooth_d

CREAM = "#fff3d6"
WOOD = "#c98a4b"


def panel(w, h, color=CREAM, border=WOOD):
    """A rounded card with a thick wooden rim and a soft inner shade."""
    s = Svg(w, h)
    s.flat(rrect_d(3, 9, w - 6, h - 12, 28), dark(border, 0.45), lw=4)
    s.blob(rrect_d(3, 3, w - 6, h - 12, 28), border, sx=0, sy=0, lw=4)
    inner = rrect_d(17, 17, w - 34, h - 40, 18)
    cid = s.blob(inner, color, sx=0, sy=0, lw=3)
    s.add(f'<g clip-path="url(#{cid})"><path d="{rrect_d(17, h - 60, w - 34, 60, 18)}" '
          f'fill="{dark(color, 0.06)}"/></g>')
    s.flat(inner, "none", lw=3)
    for x, y in ((11, 11), (w - 11, 11), (11, h - 17), (w - 11, h - 17)):  # nails in the rim
        s.add(f'<circle cx="{x}" cy="{y}" r="3" fill="{dark(border, 0.4)}"/>')
    return s


def ribbon(w, h, color, text, size):
    """A title banner with folded ends and white lettering."""
    s = Svg(w, h)
    tail = dark(color, 0.3)
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - 4)
        x1 = w / 2 + side * (w / 2 - 54)
        s.flat(poly_d([(x0, 18), (x1, 18), (x1, h - 4), (x0, h - 4), (x0 - side * 16, (h + 14) / 2)]),
               tail, lw=3)
    band = smooth_d([(36, 7), (w / 2, 4), (w - 36, 7), (w - 36, h - 18), (w / 2, h - 22), (36, h - 18)],
                    tension=0.35)
    s.blob(band, color, sx=0, sy=2.5, lw=3.5, hi=rrect_d(60, 9, w - 120, 7, 3.5))
    s.text(w / 2, (h - 12) / 2 + size * 0.36, text, size, "#ffffff", lw=7)
    return s


def lettering(w, h, lines, size, fill="#ffffff", color=OUT):
    """Lines of outlined text centred in a transparent picture."""
    s = Svg(w, h)
    step = size * 1.15
    top = h / 2 - step * (len(lines) - 1) / 2 + size * 0.36
    for k, line in enumerate(lines):
        s.text(w / 2, top + k * step, line, size, fill, lw=size * 0.16, stroke=color)
    return s


def logo():
    """The game's name in chunky red lettering with a strawberry beside it."""
    s = Svg(640, 220)
    grad = s.gradient([(0, "#ff6a7a"), (0.55, "#ee2f45"), (1, "#b5162e")])
    for dy, fill, lw in ((10, "#7a1025", 20), (0, grad, 16)):
        s.add(f'<text x="350" y="{150 + dy}" font-family="Comic Neue" font-weight="bold" font-size="132" '
              f'text-anchor="middle" fill="{fill}" stroke="{OUT}" stroke-width="{lw}" '
              f'stroke-linejoin="round" paint-order="stroke" letter-spacing="-2">Berry Run</text>')
    s.add('<text x="350" y="150" font-family="Comic Neue" font-weight="bold" font-size="132" '
          'text-anchor="middle" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3" '
          'letter-spacing="-2" transform="translate(-2,-3)">Berry Run</text>')
    s.embed(strawberry_frame(0), "translate(4,46) scale(1.9) rotate(-14 32 32)")
    return s


def level_tile(locked):
    s = Svg(120, 120)
    color = "#b8b3c4" if locked else "#7fd05a"
    s.flat(rrect_d(4, 10, 112, 106, 22), dark(color, 0.45), lw=3.5)
    d = rrect_d(4, 4, 112, 106, 22)
    cid = s.blob(d, color, sx=0, sy=0, lw=3.5)
    s.add(f'<g clip-path="url(#{cid})"><path d="{rrect_d(4, 66, 112, 60, 22)}" fill="{dark(color, 0.1)}"/>'
          f'<path d="{rrect_d(18, 9, 84, 16, 8)}" fill="#ffffff" fill-opacity="0.35"/></g>')
    s.flat(d, "none", lw=3.5)
    return s


def lock():
    s = Svg(52, 60)
    s.stroke("M14,28 V20 A12,12 0 0,1 38,20 V28", 13, OUT)
    s.stroke("M14,28 V20 A12,12 0 0,1 38,20 V28", 7, "#c9cdd8")
    s.blob(rrect_d(4, 24, 44, 33, 8), "#ffc21f", hi=rrect_d(9, 28, 22, 5, 2.5))
    s.flat(circle_d(26, 37, 4.5) + " " + poly_d([(24, 39), (28, 39), (29.5, 49), (22.5, 49)]), OUT, lw=0)
    return s


def hud_heart():
    s = Svg(44, 40)
    d = ("M22,37 C16,32 3,25 3,14 C3,7 8,3 13.5,3 C17,3 20.5,5 22,8.5 "
         "C23.5,5 27,3 30.5,3 C36,3 41,7 41,14 C41,25 28,32 22,37 Z")
    s.blob(d, "#ff3d5e", sx=1.8, sy=2.2, hi=ellipse_d(12, 12, 4, 3))
    return s


def plate(w, h):
    """A dark translucent plate that keeps HUD text readable over any scenery."""
    s = Svg(w, h)
    s.add(f'<path d="{rrect_d(3, 3, w - 6, h - 6, (h - 6) / 2)}" fill="#2b1a33" fill-opacity="0.45" '
          f'stroke="#ffffff" stroke-opacity="0.6" stroke-width="2.5"/>')
    return s


def dim():
    """A dark veil, stretched by the layouts over the screen behind a panel or dialog."""
    s = Svg(32, 32)
    s.add('<rect width="32" height="32" fill="#140a1e" fill-opacity="0.55"/>')
    return s


def promo_icon():
    """Stand-in icon for a promoted app: a rounded square with a berry on it."""
    s = Svg(96, 96)
    s.blob(rrect_d(3, 3, 90, 90, 22), "#6a5ae0", sx=0, sy=3, lw=3.5, hi=rrect_d(14, 8, 68, 12, 6))
    s.embed(strawberry_frame(0), "translate(8,10) scale(1.25)")
    return s


def frames():
    out = {
        "panel_over.png": (panel(560, 400), 1),
        "panel_dialog.png": (panel(520, 300), 1),
        "panel_levels.png": (panel(820, 400, color="#fff8e6"), 1),
        "title_complete.png": (ribbon(460, 96, "#4cc23a", "Level Complete!", 44), 1),
        "title_failed.png": (ribbon(460, 96, "#ef3f4a", "Level Failed", 44), 1),
        "title_paused.png": (ribbon(460, 96, "#ff9a1f", "Paused", 46), 1),
        "title_exit.png": (ribbon(420, 96, "#3a8ee8", "Leaving?", 44), 1),
        "title_rate.png": (ribbon(420, 96, "#ff5c8a", "Rate Us", 44), 1),
        "title_levels.png": (ribbon(460, 96, "#a05ae0", "Choose a Level", 42), 1),
        "msg_exit.png": (lettering(440, 110, ["Do you really want", "to quit Berry Run?"], 36,
                                    fill="#5a3a2a", color="#fff3d6"), 1),
        "msg_rate.png": (lettering(440, 110, ["Enjoying Berry Run?", "Rate it: +1000 coins!"], 36,
                                    fill="#5a3a2a", color="#fff3d6"), 1),
        "title_logo.png": (logo(), 1),
        "level_tile.png": (level_tile(False), 1),
        "level_tile_locked.png": (level_tile(True), 1),
        "lock.png": (lock(), 1),
        "star.png": (star_picture(STAR), 1),
        "star_off.png": (star_picture(STAR_GREY), 1),
        "hud_heart.png": (hud_heart(), 1),
        "hud_plate.png": (plate(200, 56), 1),
        "overlay_dim.png": (dim(), 1),
    }
    return out


def files():
    """Pictures the game loads as whole image files, by path under assets/res."""
    return {
        "star.png": (star_picture(STAR), 1),
        "star_grey.png": (star_picture(STAR_GREY), 1),
        "promo/icon1.png": (promo_icon(), 1),
    }
