# Small helpers for writing the game's SVG art by hand: documents, gradients, smooth blobs, stars.
import math
import random

OUTLINE = "#5a3825"  # one warm dark brown for every outline keeps the look coherent
SHADOW = "#5a3825"
FONT = "DejaVu Sans, Verdana, sans-serif"


class Doc:
    """One SVG file: collects defs so that each helper can register the gradient it needs."""

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix="d"):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def define(self, text):
        self.defs.append(text)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        self.define(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                    + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        focus = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        self.define(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{focus}>'
                    + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def clip(self, content):
        cid = self.uid("cp")
        self.define(f'<clipPath id="{cid}">{content}</clipPath>')
        return f"url(#{cid})"

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n'
                f'<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n</svg>\n")


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{off}" stop-color="{col}"{op}/>')
    return "".join(out)


def f(v):
    """Compact number formatting for path data."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(fill=None, stroke=OUTLINE, sw=4.5, extra=""):
    a = []
    if fill is not None:
        a.append(f'fill="{fill}"')
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"')
    if extra:
        a.append(extra)
    return " ".join(a)


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    for i in range(n):
        p0 = points[(i - 1) % n]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    return "".join(d) + "Z"


def smooth_open(points):
    n = len(points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    return "".join(d)


def blob(cx, cy, rx, ry, n=12, amp=0.0, seed=1, phase=0.0):
    """A soft wobbly ellipse; amp is the relative bumpiness."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        k = 1 + amp * (rnd.random() * 2 - 1)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts)


def scallop_ellipse(cx, cy, rx, ry, n, depth):
    """An ellipse whose rim is a row of round bumps (pie crust, cloud, frosting)."""
    pts = []
    for i in range(n * 2):
        a = 2 * math.pi * i / (n * 2)
        k = 1 + (depth if i % 2 == 0 else -depth * 0.3)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90, round_k=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / points)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    if round_k > 0:
        return smooth_closed(pts, tension=round_k)
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + "Z"


def sparkle(cx, cy, r, fill="#fffbe8", stroke="#f2b630", sw=2.0):
    """A four-pointed twinkle."""
    k = r * 0.28
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)}Z")
    return f'<path d="{d}" {attrs(fill, stroke, sw)}/>'


def heart_path(cx, cy, s):
    """A heart about 2s wide, its centre at (cx, cy)."""
    return (f"M{f(cx)},{f(cy + s * 0.95)} C{f(cx - s * 1.6)},{f(cy - s * 0.05)} {f(cx - s * 0.9)},{f(cy - s * 1.25)} "
            f"{f(cx)},{f(cy - s * 0.45)} C{f(cx + s * 0.9)},{f(cy - s * 1.25)} {f(cx + s * 1.6)},{f(cy - s * 0.05)} "
            f"{f(cx)},{f(cy + s * 0.95)}Z")


def rounded_rect(x, y, w, h, r, **kw):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def shine(cx, cy, rx, ry, rot=-30, opacity=0.55):
    """The soft white highlight that gives every shape a little volume."""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#ffffff" '
            f'opacity="{opacity}" transform="rotate({rot} {f(cx)} {f(cy)})"/>')


def label(x, y, text, size, fill="#ffffff", stroke=OUTLINE, sw=None, anchor="middle", weight="bold"):
    sw = size * 0.22 if sw is None else sw
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-weight="{weight}" font-size="{f(size)}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linejoin="round" paint-order="stroke">{text}</text>')


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def darker(c, t=0.25):
    return mix(c, "#3a2010", t)


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)
