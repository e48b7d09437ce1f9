"""Small SVG toolkit for the game's cartoon style, rasterised with rsvg-convert.

Every picture is described in screen units (design pixels). A picture drawn at
half scale in the game (tiles, water, blocks) is rendered at 2 texels per unit,
so outlines look the same thickness everywhere on screen.
"""

import io
import itertools
import math
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

OUT = "#3b2231"  # the one outline colour
LW = 2.5  # outline width in screen units
FONT = "Comic Neue"


def mix(a, b, t):
    """Blend two #rrggbb colours; t = 0 gives a, 1 gives b."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def dark(c, t=0.25):
    return mix(c, "#1a0a20", t)


def light(c, t=0.4):
    return mix(c, "#ffffff", t)


def f(v):
    """Compact number text for path data."""
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def poly_d(points):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + " Z"


def smooth_d(points, closed=True, tension=1.0):
    """A smooth curve through the points (Catmull-Rom turned into cubic Béziers)."""
    n = len(points)
    d = f"M{f(points[0][0])},{f(points[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        k = tension / 6
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d += f" C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
    return d + (" Z" if closed else "")


def ellipse_d(cx, cy, rx, ry):
    return (f"M{f(cx - rx)},{f(cy)} A{f(rx)},{f(ry)} 0 1,0 {f(cx + rx)},{f(cy)}"
            f" A{f(rx)},{f(ry)} 0 1,0 {f(cx - rx)},{f(cy)} Z")


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)},{f(y)} H{f(x + w - r)} A{f(r)},{f(r)} 0 0,1 {f(x + w)},{f(y + r)}"
            f" V{f(y + h - r)} A{f(r)},{f(r)} 0 0,1 {f(x + w - r)},{f(y + h)}"
            f" H{f(x + r)} A{f(r)},{f(r)} 0 0,1 {f(x)},{f(y + h - r)}"
            f" V{f(y + r)} A{f(r)},{f(r)} 0 0,1 {f(x + r)},{f(y)} Z")


def star_d(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


class Svg:
    """One picture: a list of elements and their definitions, in screen units."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    _ids = itertools.count(1)  # one counter for all pictures, so one can be drawn into another

    def uid(self, prefix="i"):
        return f"{prefix}{next(Svg._ids)}"

    def embed(self, other, transform):
        """Draws another picture into this one."""
        self.defs.extend(other.defs)
        self.add(f'<g transform="{transform}">', *other.body, "</g>")

    def add(self, *elements):
        self.body.extend(elements)
        return self

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return cid

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                         f"{s}</linearGradient>")
        return f"url(#{gid})"

    def blob(self, d, fill, shade=None, sx=2.2, sy=2.6, lw=LW, hi=None, stroke=OUT):
        """A filled outlined shape with a darker crescent on its lower right and an
        optional highlight path (drawn in white, half transparent) inside it."""
        shade = shade or dark(fill, 0.22)
        cid = self.clip(d)
        parts = [f'<path d="{d}" fill="{shade}"/>',
                 f'<g clip-path="url(#{cid})"><path d="{d}" fill="{fill}" '
                 f'transform="translate({f(-sx)},{f(-sy)})"/>']
        if hi:
            parts.append(f'<path d="{hi}" fill="#ffffff" fill-opacity="0.55"/>')
        parts.append("</g>")
        if lw:
            parts.append(f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{f(lw)}" '
                         'stroke-linejoin="round"/>')
        self.add("".join(parts))
        return cid

    def flat(self, d, fill, lw=LW, stroke=OUT, opacity=None):
        op = f' fill-opacity="{opacity}"' if opacity is not None else ""
        st = (f' stroke="{stroke}" stroke-width="{f(lw)}" stroke-linejoin="round"'
              if lw else "")
        self.add(f'<path d="{d}" fill="{fill}"{op}{st}/>')

    def line(self, points, width, color, lw=LW, cap="round"):
        """A thick stroke along points, with its own outline (limbs, stems, ropes)."""
        p = pts(points)
        if lw:
            self.add(f'<polyline points="{p}" fill="none" stroke="{OUT}" '
                     f'stroke-width="{f(width + 2 * lw)}" stroke-linecap="{cap}" '
                     'stroke-linejoin="round"/>')
        self.add(f'<polyline points="{p}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
                 f'stroke-linecap="{cap}" stroke-linejoin="round"/>')

    def stroke(self, d, width, color=OUT, cap="round", opacity=None):
        op = f' stroke-opacity="{opacity}"' if opacity is not None else ""
        self.add(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
                 f'stroke-linecap="{cap}" stroke-linejoin="round"{op}/>')

    def text(self, x, y, s, size, fill, lw=LW * 2, anchor="middle", stroke=OUT, weight="bold",
             spacing=0):
        ls = f' letter-spacing="{f(spacing)}"' if spacing else ""
        self.add(f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-weight="{weight}" '
                 f'font-size="{f(size)}" text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" '
                 f'stroke-width="{f(lw)}" stroke-linejoin="round" paint-order="stroke"{ls}>'
                 f"{s}</text>")

    def group(self, transform, build):
        """Runs build() with its elements wrapped in a transformed group."""
        self.add(f'<g transform="{transform}">')
        build()
        self.add("</g>")

    def document(self, scale=1):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(self.w * scale)}" '
                f'height="{f(self.h * scale)}" viewBox="0 0 {f(self.w)} {f(self.h)}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>')


def render(svg, scale=1):
    """Rasterises a picture into an RGBA image of (w * scale) x (h * scale) texels."""
    w, h = round(svg.w * scale), round(svg.h * scale)
    out = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png"],
                         input=svg.document(scale).encode(), capture_output=True, check=True)
    return Image.open(io.BytesIO(out.stdout)).convert("RGBA")


def render_all(jobs):
    """jobs: {name: (svg, scale)} -> {name: image}, rendered in parallel."""
    with ThreadPoolExecutor() as pool:
        futures = {name: pool.submit(render, svg, scale) for name, (svg, scale) in jobs.items()}
        return {name: fut.result() for name, fut in futures.items()}
