# The ten foods of chain 0 (candy up to wedding cake), their level badges and their eaten stages.
import math
import random

from svgkit import (OUTLINE, Doc, attrs, blob, circle, darker, ellipse, f, heart_path, label, lighter, path,
                    rounded_rect, scallop_ellipse, shine, smooth_closed, smooth_open, sparkle)

SIZE = 160
NAMES = ["Candy", "Cookie", "Donut", "Muffin", "Cupcake", "Pudding", "Pie", "Cake Slice", "Layer Cake",
         "Wedding Cake"]
# Badge colours climb from cool to gold so the tier reads even before the digit does.
BADGE = ["#8fb3e0", "#72c2d6", "#74c99a", "#a4cf63", "#f0c04a", "#f59f4f", "#ef7f6a", "#e86e95", "#b57be0",
         "#f2b630"]
SPRINKLES = ["#ffffff", "#7fd3f0", "#ffe066", "#9be39b", "#c59bff", "#ff9fb8"]


def _sprinkles(cx, cy, rx, ry, count, seed, avoid=0.0, length=7):
    rnd = random.Random(seed)
    out = []
    placed = 0
    while placed < count:
        a = rnd.random() * 2 * math.pi
        r = math.sqrt(rnd.random())
        if r < avoid:
            continue
        x = cx + math.cos(a) * rx * r
        y = cy + math.sin(a) * ry * r
        ang = rnd.random() * 180
        col = SPRINKLES[placed % len(SPRINKLES)]
        out.append(f'<rect x="{f(x - length / 2)}" y="{f(y - 1.8)}" width="{f(length)}" height="3.6" rx="1.8" '
                   f'fill="{col}" stroke="{darker(col, 0.45)}" stroke-width="0.8" '
                   f'transform="rotate({f(ang)} {f(x)} {f(y)})"/>')
        placed += 1
    return "".join(out)


def _cup(doc, top, bottom, x_top, x_bot, colour, stripe=None, pleats=7):
    """A pleated paper baking cup; returns svg."""
    cx = 80
    d = (f"M{f(cx - x_top)},{f(top)} L{f(cx + x_top)},{f(top)} L{f(cx + x_bot)},{f(bottom - 5)} "
         f"Q{f(cx + x_bot)},{f(bottom)} {f(cx + x_bot - 5)},{f(bottom)} L{f(cx - x_bot + 5)},{f(bottom)} "
         f"Q{f(cx - x_bot)},{f(bottom)} {f(cx - x_bot)},{f(bottom - 5)}Z")
    fill = doc.lin([(0, lighter(colour, 0.15)), (0.5, colour), (1, darker(colour, 0.18))], 0, 0, 1, 0)
    out = [path(d, fill=fill)]
    clip = doc.clip(f'<path d="{d}"/>')
    lines = []
    for i in range(1, pleats):
        t = i / pleats
        xt = cx - x_top + 2 * x_top * t
        xb = cx - x_bot + 2 * x_bot * t
        if stripe and i % 2 == 0:
            nt = (i + 1) / pleats
            xt2 = cx - x_top + 2 * x_top * nt
            xb2 = cx - x_bot + 2 * x_bot * nt
            lines.append(f'<path d="M{f(xt)},{f(top)} L{f(xt2)},{f(top)} L{f(xb2)},{f(bottom)} L{f(xb)},{f(bottom)}Z" '
                         f'fill="{stripe}" opacity="0.9"/>')
        lines.append(f'<path d="M{f(xt)},{f(top + 2)} L{f(xb)},{f(bottom - 2)}" stroke="{darker(colour, 0.3)}" '
                     f'stroke-width="2" stroke-linecap="round" opacity="0.55"/>')
    out.append(f'<g clip-path="{clip}">{"".join(lines)}</g>')
    out.append(path(d, fill="none"))
    return "".join(out)


def _plate(cx, cy, rx, ry, rim="#9cc7e8", doc=None):
    body = doc.lin([(0, "#ffffff"), (1, "#e9eef4")]) if doc else "#ffffff"
    return (ellipse(cx, cy + 3, rx, ry, fill=darker(rim, 0.1))
            + ellipse(cx, cy, rx, ry, fill=body)
            + ellipse(cx, cy - 1, rx * 0.72, ry * 0.62, fill="none", stroke=rim, sw=2.5)
            )


def _stand(doc, cx, top, rx, gold=False):
    """A footed cake stand; the plate's top at `top`."""
    col = "#f2c14e" if gold else "#dfe9f3"
    dark = darker(col, 0.25)
    fill = doc.lin([(0, lighter(col, 0.3)), (1, col)], 0, 0, 1, 0)
    stem = (f"M{f(cx - 9)},{f(top + 8)} L{f(cx + 9)},{f(top + 8)} L{f(cx + 7)},{f(top + 22)} "
            f"Q{f(cx + 24)},{f(top + 25)} {f(cx + 24)},{f(top + 28)} L{f(cx - 24)},{f(top + 28)} "
            f"Q{f(cx - 24)},{f(top + 25)} {f(cx - 7)},{f(top + 22)}Z")
    return (path(stem, fill=fill)
            + ellipse(cx, top + 5, rx, 9, fill=dark)
            + ellipse(cx, top, rx, 9, fill=fill)
            + (''.join(circle(cx + rx * math.cos(a) * 0.93, top + 4 + 8 * math.sin(a) * 0.7 + 1, 1.8,
                              fill="#fff7d6", stroke=None)
                       for a in [math.pi * (0.1 + 0.8 * i / 8) for i in range(9)]) if gold else ""))


def _cylinder(doc, cx, top, rx, ry, h, side, top_fill):
    d = (f"M{f(cx - rx)},{f(top)} L{f(cx - rx)},{f(top + h)} A{f(rx)},{f(ry)} 0 0 0 {f(cx + rx)},{f(top + h)} "
         f"L{f(cx + rx)},{f(top)}Z")
    return path(d, fill=side) + ellipse(cx, top, rx, ry, fill=top_fill)


def _drips(cx, top, rx, ry, seed, depth, colour, n=9):
    """Icing running down the front of a cylinder from its top rim."""
    rnd = random.Random(seed)
    pts = [(cx - rx, top)]
    for i in range(n + 1):
        t = i / n
        ang = math.pi * (1 - t)
        x = cx + math.cos(ang) * rx
        base = top + math.sin(ang) * ry
        dd = depth * (0.35 + 0.65 * rnd.random()) if 0 < i < n else 2
        pts.append((x, base + dd))
        if 0 < i < n:
            pts.append((x + rx / n * 0.5, base + 3))
    d = smooth_open(pts)
    d += f" L{f(cx + rx)},{f(top)} A{f(rx)},{f(ry)} 0 0 0 {f(cx - rx)},{f(top)}Z"
    return path(d, fill=colour)


def _rosette(cx, cy, r, colour):
    return (path(blob(cx, cy, r, r * 0.8, n=7, amp=0.12, seed=int(cx * 7 + cy)), fill=colour, sw=3)
            + path(f"M{f(cx - r * 0.45)},{f(cy)} Q{f(cx)},{f(cy - r * 0.6)} {f(cx + r * 0.45)},{f(cy)}",
                   fill="none", stroke=darker(colour, 0.25), sw=1.8))


def _strawberry(cx, cy, s):
    d = (f"M{f(cx)},{f(cy + s)} C{f(cx - s * 1.1)},{f(cy + s * 0.3)} {f(cx - s)},{f(cy - s * 0.8)} {f(cx)},{f(cy - s * 0.6)} "
         f"C{f(cx + s)},{f(cy - s * 0.8)} {f(cx + s * 1.1)},{f(cy + s * 0.3)} {f(cx)},{f(cy + s)}Z")
    seeds = "".join(circle(cx + dx * s, cy + dy * s, s * 0.08, fill="#ffe58a", stroke=None)
                    for dx, dy in [(-0.35, -0.15), (0.3, -0.2), (0, 0.15), (-0.2, 0.45), (0.25, 0.4)])
    leaf = path(f"M{f(cx - s * 0.55)},{f(cy - s * 0.6)} L{f(cx)},{f(cy - s * 0.35)} L{f(cx + s * 0.55)},{f(cy - s * 0.6)} "
                f"L{f(cx + s * 0.1)},{f(cy - s * 0.8)} L{f(cx)},{f(cy - s * 1.05)} L{f(cx - s * 0.1)},{f(cy - s * 0.8)}Z",
                fill="#6fbf5a", sw=2.2)
    return path(d, fill="#ec4d5e", sw=3) + seeds + leaf + shine(cx - s * 0.35, cy - s * 0.1, s * 0.15, s * 0.3, 20, 0.5)


def _cherry(cx, cy, r):
    return (path(f"M{f(cx)},{f(cy - r * 0.6)} Q{f(cx + r * 0.3)},{f(cy - r * 2)} {f(cx + r * 1.2)},{f(cy - r * 2.2)}",
                 fill="none", stroke="#6b8e3a", sw=3)
            + circle(cx, cy, r, fill="#e8384f", sw=3.5) + shine(cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.4, 30, 0.7))


# ---- the ten foods: each returns plate (never bitten), food (bitten when eaten), bite box and inside colour


def candy(doc):
    body = doc.rad([(0, "#ffb7ca"), (1, "#f0648d")], 0.4, 0.35, 0.7)
    wrap = doc.lin([(0, "#fff1a8"), (1, "#f7c948")])
    left = "M58,76 Q40,64 24,58 Q14,84 24,110 Q40,104 58,92Z"
    right = "M102,76 Q120,64 136,58 Q146,84 136,110 Q120,104 102,92Z"
    crimp = "".join(f'<path d="M{x},{y1} L{x2},{y2}" stroke="#d9a42c" stroke-width="2" stroke-linecap="round"/>'
                    for x, y1, x2, y2 in [(30, 66, 50, 78), (28, 84, 50, 84), (30, 102, 50, 90),
                                          (130, 66, 110, 78), (132, 84, 110, 84), (130, 102, 110, 90)])
    clip = doc.clip('<circle cx="80" cy="84" r="30"/>')
    swirl = (f'<g clip-path="{clip}" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.9">'
             '<path d="M80,84 C86,80 88,90 80,92 C70,94 68,80 76,74 C88,66 100,80 96,92 C92,106 70,108 62,96 '
             'C54,84 60,62 78,58 C96,54 110,66 112,80"/></g>')
    food = (path(left, fill=wrap) + path(right, fill=wrap) + crimp
            + circle(80, 84, 30, fill=body) + swirl + circle(80, 84, 30, fill="none")
            + shine(70, 70, 7, 4, -35, 0.8))
    return dict(plate="", food=food, box=(20, 54, 140, 114), inside="#ffd0dc")


def cookie(doc):
    dough = doc.rad([(0, "#f6cb86"), (0.75, "#e6a55a"), (1, "#cf8a45")], 0.42, 0.38, 0.62)
    edge = blob(80, 84, 50, 48, n=16, amp=0.045, seed=3)
    rnd = random.Random(11)
    chips = []
    for (x, y) in [(62, 68), (92, 64), (104, 88), (76, 92), (58, 104), (90, 112), (70, 80), (112, 72)]:
        pts = [(x + math.cos(a) * (5.5 + rnd.random() * 2), y + math.sin(a) * (5 + rnd.random() * 2))
               for a in [i * 2 * math.pi / 5 for i in range(5)]]
        chips.append(path(smooth_closed(pts), fill="#6b3e26", sw=2.2)
                     + circle(x - 1.5, y - 2, 1.5, fill="#a87452", stroke=None))
    specks = "".join(circle(x, y, 1.4, fill="#c78540", stroke=None)
                     for x, y in [(50, 88), (84, 74), (100, 104), (72, 114), (110, 96), (66, 58), (96, 78)])
    food = path(edge, fill=dough) + specks + "".join(chips) + shine(62, 56, 14, 5, -30, 0.45)
    return dict(plate="", food=food, box=(30, 36, 130, 132), inside="#f7d49a")


def donut(doc):
    dough = doc.rad([(0, "#f3c07a"), (1, "#d18b44")], 0.45, 0.4, 0.6)
    icing = doc.rad([(0, "#ffb2cb"), (1, "#f7679a")], 0.4, 0.35, 0.7)
    mask_id = doc.uid("hole")
    doc.define(f'<mask id="{mask_id}" maskUnits="userSpaceOnUse" x="0" y="0" width="160" height="160">'
               '<rect width="160" height="160" fill="#fff"/><circle cx="80" cy="82" r="13" fill="#000"/></mask>')
    icing_shape = scallop_ellipse(80, 82, 44, 42, 9, 0.07)
    inner = (ellipse(80, 82, 52, 50, fill=dough)
             + path(icing_shape, fill=icing)
             + circle(80, 82, 20, fill=dough, sw=3.5)
             + _sprinkles(80, 82, 38, 36, 16, seed=5, avoid=0.62)
             + shine(58, 56, 12, 5, -35, 0.6))
    food = (f'<g mask="url(#{mask_id})">{inner}</g>'
            + circle(80, 82, 13, fill="none", sw=4))
    return dict(plate="", food=food, box=(28, 32, 132, 132), inside="#f6d6a4")


def muffin(doc):
    top = doc.rad([(0, "#e9a55e"), (1, "#b56a30")], 0.45, 0.3, 0.7)
    dome = "M30,98 C24,62 48,40 80,40 C112,40 136,62 130,98 Q118,106 104,101 Q92,108 80,101 Q66,108 54,101 Q42,106 30,98Z"
    berries = "".join(circle(x, y, 6.5, fill="#4e5fb0", sw=2.6) + circle(x - 2, y - 2, 1.8, fill="#a9b6ff", stroke=None)
                      for x, y in [(60, 66), (94, 58), (108, 82), (74, 86), (48, 88)])
    sugar = "".join(f'<rect x="{x}" y="{y}" width="3" height="3" rx="0.8" fill="#fff6e0" transform="rotate(25 {x} {y})"/>'
                    for x, y in [(70, 52), (82, 70), (100, 72), (58, 80), (88, 88), (116, 70), (46, 74)])
    food = (_cup(doc, 96, 138, 42, 31, "#7cc4d8", pleats=8) + path(dome, fill=top) + berries + sugar
            + shine(58, 52, 12, 5, -35, 0.45))
    return dict(plate="", food=food, box=(28, 38, 132, 140), inside="#efc083")


def cupcake(doc):
    cream = doc.lin([(0, "#ffd6e3"), (1, "#f79bb9")])
    tiers = [
        "M34,100 C30,86 44,80 56,82 C66,76 94,76 104,82 C116,80 130,86 126,100 Q80,110 34,100Z",
        "M44,86 C40,74 54,68 64,70 C72,64 90,64 98,70 C108,68 120,74 116,86 Q80,94 44,86Z",
        "M56,72 C52,60 64,54 72,56 C76,48 84,44 88,42 C88,50 96,52 102,58 C108,64 104,72 104,72 Q80,78 56,72Z",
    ]
    swirls = "".join(path(t, fill=cream, sw=4) for t in tiers)
    lines = (path("M48,94 Q80,100 112,94", fill="none", stroke="#e77fa2", sw=2)
             + path("M56,80 Q80,86 104,80", fill="none", stroke="#e77fa2", sw=2))
    food = (_cup(doc, 98, 140, 40, 30, "#ffffff", stripe="#f48fb1", pleats=8) + swirls + lines
            + _sprinkles(80, 80, 36, 14, 9, seed=8)
            + _cherry(90, 42, 9) + shine(56, 86, 9, 4, -20, 0.6))
    return dict(plate="", food=food, box=(30, 26, 130, 142), inside="#f7d9a8")


def pudding(doc):
    custard = doc.lin([(0, "#ffe79a"), (0.7, "#f8c24c"), (1, "#eca534")], 0, 0, 1, 0)
    caramel = doc.lin([(0, "#c2702a"), (1, "#8a4512")])
    body = "M52,62 L108,62 Q112,62 113,66 L124,118 Q126,126 116,126 L44,126 Q34,126 36,118 L47,66 Q48,62 52,62Z"
    top_drip = ("M48,64 Q50,58 56,58 L104,58 Q110,58 112,64 L114,74 Q112,84 108,76 L104,70 Q100,92 94,74 "
                "Q88,70 84,72 Q80,86 74,72 Q68,68 64,72 Q60,96 54,74 Q50,70 48,78 Q44,84 46,72Z")
    wobble = (path("M30,86 Q26,96 30,106", fill="none", stroke=OUTLINE, sw=2.5, extra='opacity="0.45"')
              + path("M130,86 Q134,96 130,106", fill="none", stroke=OUTLINE, sw=2.5, extra='opacity="0.45"'))
    cream = path("M68,58 C62,50 70,42 78,44 C80,36 92,38 92,46 C100,46 100,58 92,58Z", fill="#fffaf0", sw=3.5)
    food = (path(body, fill=custard) + path(top_drip, fill=caramel) + shine(58, 92, 4, 14, 8, 0.5)
            + cream + _cherry(82, 38, 8))
    plate = _plate(80, 128, 64, 13, doc=doc) + ellipse(80, 125, 46, 6, fill="#b5651d", stroke=None,
                                                        extra='opacity="0.85"') + wobble
    return dict(plate=plate, food=food, box=(34, 26, 126, 127), inside="#fff0b8")


def pie(doc):
    filling = doc.rad([(0, "#ef6a7a"), (1, "#b82c45")], 0.5, 0.45, 0.6)
    crust = doc.lin([(0, "#f6c778"), (1, "#d89246")])
    dish = doc.lin([(0, "#8ec9e6"), (1, "#5d9fc4")])
    cx, cy, rx, ry = 80, 84, 60, 28
    side = (f"M{cx - rx},{cy} L{cx - rx + 6},{cy + 24} A{rx - 6},{ry - 4} 0 0 0 {cx + rx - 6},{cy + 24} "
            f"L{cx + rx},{cy}Z")
    inner_clip = doc.clip(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 12}" ry="{ry - 7}"/>')
    lattice = []

    def strip(d, width, colour):
        return (f'<path d="{d}" stroke="{OUTLINE}" stroke-width="{width + 4.5}" stroke-linecap="round" fill="none"/>'
                f'<path d="{d}" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" fill="none"/>'
                f'<path d="{d}" stroke="#fde2a8" stroke-width="1.6" stroke-linecap="round" fill="none" '
                f'transform="translate(-1.2 -1.2)"/>')
    for j in (-0.75, 0.75):
        y = cy + j * 12
        lattice.append(strip(f"M{cx - 60},{f(y)} L{cx + 60},{f(y)}", 6.5, "#f6c778"))
    for i in (-1.5, -0.5, 0.5, 1.5):
        x = cx + i * 24
        lattice.append(strip(f"M{f(x + 3)},{cy - 30} L{f(x - 3)},{cy + 30}", 7, "#f0b660"))
    berries = "".join(circle(x, y, 3.2, fill="#8e1d3a", stroke=None) for x, y in [(64, 80), (98, 90), (82, 96), (70, 92)])
    rim = scallop_ellipse(cx, cy, rx + 2, ry + 2, 16, 0.05)
    rim_hole = f"M{cx - rx + 12},{cy} A{rx - 12},{ry - 7} 0 1 0 {cx + rx - 12},{cy} A{rx - 12},{ry - 7} 0 1 0 {cx - rx + 12},{cy}Z"
    steam = "".join(path(d, fill="none", stroke="#ffffff", sw=4, extra='opacity="0.85"')
                    for d in ["M64,52 C58,44 70,40 64,30", "M84,48 C78,38 92,34 84,22", "M102,52 C96,44 108,40 102,32"])
    food = (path(side, fill=dish) + path(f"M{cx - rx + 6},{cy + 14} A{rx - 6},{ry - 4} 0 0 0 {cx + rx - 6},{cy + 14}",
                                         fill="none", stroke="#ffffff", sw=3, extra='opacity="0.6"')
            + ellipse(cx, cy, rx - 12, ry - 7, fill=filling) + berries
            + f'<g clip-path="{inner_clip}">{"".join(lattice)}</g>'
            + path(rim + rim_hole, fill=crust, extra='fill-rule="evenodd"')
            + shine(46, 70, 8, 3.5, -20, 0.7))
    plate = _plate(80, 118, 68, 14, doc=doc)
    return dict(plate=plate, food=food, box=(18, 54, 142, 116), inside="#e65a6e", extra=steam)


def cake_slice(doc):
    # Top face triangle t1 (point) t2 (back) t3 (front right); the layered cut face hangs under t1-t3.
    t1, t2, t3 = (24, 74), (108, 48), (134, 72)
    h = 50
    sponge = "#f6cf88"
    face = f"M{t1[0]},{t1[1]} L{t3[0]},{t3[1]} L{t3[0]},{t3[1] + h} L{t1[0]},{t1[1] + h}Z"
    back = f"M{t3[0]},{t3[1]} L{t2[0]},{t2[1]} L{t2[0]},{t2[1] + h - 8} L{t3[0]},{t3[1] + h}Z"
    clip = doc.clip(f'<path d="{face}"/>')
    bands = []
    layers = [(0, 9, "#ffb3c7"), (9, 14, sponge), (23, 4, "#fff6e8"), (27, 4, "#e8506a"), (31, 4, "#fff6e8"),
              (35, 15, sponge)]
    for off, th, col in layers:
        y1a, y1b = t1[1] + off, t3[1] + off
        bands.append(f'<path d="M{t1[0]},{y1a} L{t3[0]},{y1b} L{t3[0]},{y1b + th} L{t1[0]},{y1a + th}Z" fill="{col}"/>')
    pores = "".join(circle(x, y, 1.3, fill="#d9a85a", stroke=None)
                    for x, y in [(40, 90), (60, 92), (84, 96), (108, 96), (50, 116), (76, 118), (100, 120), (122, 118)])
    top = f"M{t1[0]},{t1[1]} L{t2[0]},{t2[1]} L{t3[0]},{t3[1]}Z"
    frosting_drip = (f"M{t1[0]},{t1[1]} L{t3[0]},{t3[1]} L{t3[0]},{t3[1] + 12} Q{t3[0] - 4},{t3[1] + 16} {t3[0] - 8},{t3[1] + 10} "
                     f"Q{t3[0] - 20},{t3[1] + 8} {t3[0] - 26},{t3[1] + 20} Q{t3[0] - 32},{t3[1] + 22} {t3[0] - 36},{t3[1] + 8} "
                     f"Q{t3[0] - 56},{t3[1] + 4} {t3[0] - 62},{t3[1] + 14} Q{t3[0] - 68},{t3[1] + 16} {t3[0] - 72},{t1[1] + 8} "
                     f"Q{t1[0] + 16},{t1[1] + 10} {t1[0]},{t1[1] + 9}Z")
    food = (path(back, fill="#ffc4d4")
            + f'<g clip-path="{clip}">{"".join(bands)}{pores}</g>' + path(face, fill="none")
            + path(frosting_drip, fill="#ffb3c7")
            + path(top, fill=doc.lin([(0, "#ffd3df"), (1, "#ff9fba")], 0, 0, 1, 1))
            + _rosette(104, 52, 9, "#fff8ee") + _strawberry(84, 54, 13)
            + shine(52, 70, 10, 3, -17, 0.7))
    plate = _plate(80, 128, 66, 13, doc=doc)
    return dict(plate=plate, food=food, box=(22, 32, 136, 124), inside="#f9dfa8")


def layer_cake(doc):
    side = doc.lin([(0, "#ffb0c4"), (0.5, "#ff94b0"), (1, "#e7708f")], 0, 0, 1, 0)
    cx, top, rx, ry, h = 80, 60, 52, 15, 56
    cake = _cylinder(doc, cx, top, rx, ry, h, side, "#7a4428")
    band = path(f"M{cx - rx},{top + 32} A{rx},{ry} 0 0 0 {cx + rx},{top + 32} L{cx + rx},{top + 38} "
                f"A{rx},{ry} 0 0 1 {cx - rx},{top + 38}Z", fill="#fff6e8", sw=3)
    drip = _drips(cx, top, rx, ry, seed=4, depth=16, colour="#7a4428", n=9)
    rosettes = "".join(_rosette(cx + rx * 0.82 * math.cos(a), top + ry * 0.8 * math.sin(a), 7, "#fff6e8")
                       for a in [math.pi * k / 4 for k in (1, 2, 3)])
    berries = _strawberry(62, top - 6, 10) + _strawberry(96, top - 8, 10) + _strawberry(80, top - 12, 12)
    food = (cake + band + drip + shine(40, top + 40, 4, 12, 0, 0.5)
            + rosettes + berries)
    plate = _stand(doc, cx, top + h + 6, 64)
    return dict(plate=plate, food=food, box=(26, 36, 134, 132), inside="#f9dfa8")


def wedding_cake(doc):
    ivory = doc.lin([(0, "#fffdf7"), (0.55, "#fff4e2"), (1, "#efdcc0")], 0, 0, 1, 0)
    top_col = "#fffaf0"
    cx = 80
    tiers = [(98, 52, 13, 30), (72, 39, 10, 26), (50, 27, 7, 22)]
    parts = []
    for i, (top, rx, ry, h) in enumerate(tiers):
        parts.append(_cylinder(doc, cx, top, rx, ry, h, ivory, top_col))
        # pearls along the bottom rim
        for k in range(11):
            a = math.pi * (0.06 + 0.88 * k / 10)
            parts.append(circle(cx - math.cos(a) * rx * 0.98, top + h + math.sin(a) * ry * 0.9 - 2, 2.4,
                                fill="#fff7d6", stroke="#d9a93a", sw=1.2))
        # gold ribbon a little above
        parts.append(path(f"M{cx - rx},{top + h * 0.35} A{rx},{ry} 0 0 0 {cx + rx},{top + h * 0.35}",
                          fill="none", stroke="#e2b23f", sw=3))
    flowers = []
    for x, y, r in [(54, 104, 7), (66, 118, 8), (96, 80, 6.5), (106, 92, 6), (72, 56, 5.5), (60, 64, 5)]:
        flowers.append(path(blob(x, y, r, r, n=6, amp=0.15, seed=int(x + y)), fill="#ff9fba", sw=2.5)
                       + path(f"M{f(x - r * 0.45)},{f(y + 1)} C{f(x - r * 0.4)},{f(y - r * 0.6)} {f(x + r * 0.5)},{f(y - r * 0.5)} "
                              f"{f(x + r * 0.3)},{f(y + r * 0.2)}", fill="none", stroke="#e05f86", sw=1.6)
                       + path(f"M{f(x + r * 0.6)},{f(y + r * 0.6)} q{f(r * 0.9)},{f(r * 0.2)} {f(r * 1.2)},{f(r * 1.0)} "
                              f"q{f(-r * 0.9)},{f(-r * 0.1)} {f(-r * 1.2)},{f(-r * 1.0)}Z", fill="#7cc47a", sw=1.6))
    topper = (path(heart_path(80, 30, 10), fill="#ff6f91", sw=3.5)
              + path("M80,40 L80,47", fill="none", stroke="#d9a93a", sw=3)
              + shine(75, 26, 2.5, 4, -30, 0.8))
    food = "".join(parts) + "".join(flowers) + topper + shine(38, 118, 3, 9, 0, 0.6)
    plate = _stand(doc, cx, 131, 66, gold=True)
    return dict(plate=plate, food=food, box=(26, 16, 134, 134), inside="#fff3dc")


FOODS = [candy, cookie, donut, muffin, cupcake, pudding, pie, cake_slice, layer_cake, wedding_cake]

SPARKLE_SPOTS = [(22, 30, 8), (140, 26, 7), (18, 70, 6), (146, 60, 6), (30, 12, 5), (124, 10, 5)]


def _halo(doc, level):
    """A warm glow behind the higher levels, stronger at each step."""
    if level < 5:
        return ""
    strength = 0.18 + 0.1 * (level - 5)
    g = doc.rad([(0, "#fff2b0", f(strength + 0.25)), (0.6, "#ffd772", f(strength)), (1, "#ffd772", "0")])
    return circle(80, 80, 78, fill=g, stroke=None)


def _sparkles(level):
    count = max(0, level - 4)
    return "".join(sparkle(x, y, r) for x, y, r in SPARKLE_SPOTS[:count])


def badge(level, cx=138, cy=138, r=17):
    col = BADGE[level]
    text = str(level + 1)
    size = 21 if len(text) == 1 else 17
    return (circle(cx, cy + 1.5, r, fill=darker(col, 0.35), stroke=None)
            + circle(cx, cy, r, fill=col, stroke=OUTLINE, sw=3.5)
            + shine(cx - 6, cy - 7, 5, 2.5, -30, 0.6)
            + label(cx, cy + size * 0.36, text, size, sw=size * 0.25))


def shadow(level):
    return ellipse(80, 146, 36 + level * 2.5, 6.5, fill=OUTLINE, stroke=None, extra='opacity="0.16"')


def food_svg(level):
    doc = Doc(SIZE, SIZE)
    part = FOODS[level](doc)
    doc.add(_halo(doc, level), shadow(level), part["plate"], part["food"], part.get("extra", ""),
            _sparkles(level), badge(level))
    return doc.text()


# Bite lines as a fraction of the food's width eaten away from the right, per stage 1..5.
EATEN = [0.16, 0.31, 0.46, 0.6, 0.72]


def eaten_svg(level, stage):
    doc = Doc(SIZE, SIZE)
    part = FOODS[level](doc)
    x0, y0, x1, y1 = part["box"]
    frac = EATEN[stage - 1]
    xc = x1 - (x1 - x0) * frac
    r = max(12.0, (y1 - y0) / 4.2)
    step = r * 1.45
    rnd_b = random.Random(level * 31 + stage)
    count = max(2, int((y1 - y0 + r) / step) + 1)
    first = (y0 + y1) / 2 - step * (count - 1) / 2
    # Each bite is a round notch; a small lean and jitter keep the edge from looking cut.
    centres = []
    for i in range(count):
        yy = first + i * step
        jitter = (rnd_b.random() - 0.5) * r * 0.5
        centres.append((xc + r * 0.35 + (yy - (y0 + y1) / 2) * 0.15 + jitter, yy))
    bite_shapes = "".join(f'<circle cx="{f(x)}" cy="{f(yy)}" r="{f(r)}"/>' for x, yy in centres)
    poly_x = min(x for x, _ in centres)
    bite_poly = (f'<path d="M{f(centres[0][0])},{f(y0 - 40)} L200,{f(y0 - 40)} L200,{f(y1 + 40)} '
                 f'L{f(centres[-1][0])},{f(y1 + 40)} ' + " ".join(f"L{f(x)},{f(yy)}" for x, yy in reversed(centres))
                 + 'Z"/>')
    doc.define(f'<g id="food">{part["food"]}</g>')
    doc.define('<filter id="wh" x="0" y="0" width="1" height="1"><feColorMatrix type="matrix" '
               'values="0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0 0 0 1 0"/></filter>')
    doc.define('<mask id="bite" maskUnits="userSpaceOnUse" x="0" y="0" width="160" height="160">'
               f'<rect width="160" height="160" fill="#fff"/><g fill="#000">{bite_shapes}{bite_poly}</g></mask>')
    doc.define('<mask id="sil" maskUnits="userSpaceOnUse" x="0" y="0" width="160" height="160">'
               '<use xlink:href="#food" filter="url(#wh)"/></mask>')
    rims = "".join(f'<circle cx="{f(x)}" cy="{f(yy)}" r="{f(r)}"/>' for x, yy in centres)
    edge = (f'<g mask="url(#sil)" fill="none"><g stroke="{part["inside"]}" stroke-width="13">{rims}</g>'
            f'<g stroke="{OUTLINE}" stroke-width="4.5">{rims}</g></g>')
    rnd = random.Random(level * 10 + stage)
    crumbs = []
    base_y = y1 + 4 if not part["plate"] else y1 - 2
    for k in range(stage + 1):
        cx = poly_x + 6 + rnd.random() * 28
        cy = base_y + rnd.random() * 6
        crumbs.append(path(blob(cx, cy, 3 + rnd.random() * 2, 2.5 + rnd.random() * 1.5, n=5, amp=0.2, seed=k + stage),
                           fill=part["inside"], sw=2))
    doc.add(shadow(level), part["plate"], f'<g mask="url(#bite)"><use xlink:href="#food"/>{edge}</g>',
            "".join(crumbs))
    return doc.text()
