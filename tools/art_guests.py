# The guests' part sprites (head, ears, eyes, mouth, body, arms, legs, accessories) and shared effect sprites.
import math

from guest_layout import (ACCESSORY, ALL, ARM_CANVAS, BODY_CANVAS, EYE_CANVAS, HEAD_CANVAS, LEG_CANVAS,
                          MOUTH_CANVAS, PPU, SPECIES)
from svgkit import (OUTLINE, Doc, circle, darker, ellipse, f, heart_path, lighter, path, shine, smooth_closed,
                    smooth_open, star_path)

SW = 5.0
BLUSH = "#ff8fa3"


def _px(canvas, pos):
    """A head-relative position in units to pixels on a canvas centred on the bone."""
    return canvas[0] / 2 + pos[0] * PPU, canvas[1] / 2 - pos[1] * PPU


# ---------------------------------------------------------------- heads

def head_svg(name):
    s = SPECIES[name]
    w, h = HEAD_CANVAS
    cx, cy = w / 2, h / 2
    doc = Doc(w, h)
    fur = doc.rad([(0, lighter(s["fur"], 0.18)), (1, s["fur"])], 0.45, 0.35, 0.65)
    ex, ey = _px(HEAD_CANVAS, (s["eyes"][0], s["eyes"][1]))
    ex_l = w - ex
    mx, my = _px(HEAD_CANVAS, (0, s["mouth"]))
    out = []
    if name == "frog":
        for x in (cx - s["eyes"][0] * PPU, cx + s["eyes"][0] * PPU):
            out.append(circle(x, ey, 36, fill=fur, sw=SW))
        out.append(ellipse(cx, cy + 4, 112, 78, fill=fur, sw=SW))
        # Cover the seams so the bumps read as one head.
        for x in (cx - s["eyes"][0] * PPU, cx + s["eyes"][0] * PPU):
            out.append(circle(x, ey + 8, 30, fill=lighter(s["fur"], 0.1), stroke=None))
            out.append(circle(x, ey, 25, fill="#ffffff", sw=4))
        out.append(ellipse(cx, cy + 36, 70, 32, fill=s["light"], stroke=None, extra='opacity="0.8"'))
        out.append(circle(cx - 10, my - 26, 2.5, fill=OUTLINE, stroke=None))
        out.append(circle(cx + 10, my - 26, 2.5, fill=OUTLINE, stroke=None))
    elif name == "owl":
        out.append(path(smooth_closed([(cx, cy - 100), (cx + 82, cy - 78), (cx + 106, cy), (cx + 84, cy + 76),
                                       (cx, cy + 96), (cx - 84, cy + 76), (cx - 106, cy), (cx - 82, cy - 78)]),
                        fill=fur, sw=SW))
        disc = s["light"]
        out.append(path(f"M{f(cx)},{f(cy - 44)} C{f(cx + 30)},{f(cy - 76)} {f(cx + 96)},{f(cy - 58)} {f(cx + 92)},{f(cy - 2)} "
                        f"C{f(cx + 88)},{f(cy + 54)} {f(cx + 30)},{f(cy + 70)} {f(cx)},{f(cy + 58)} "
                        f"C{f(cx - 30)},{f(cy + 70)} {f(cx - 88)},{f(cy + 54)} {f(cx - 92)},{f(cy - 2)} "
                        f"C{f(cx - 96)},{f(cy - 58)} {f(cx - 30)},{f(cy - 76)} {f(cx)},{f(cy - 44)}Z",
                        fill=disc, sw=4))
        for x in (ex_l, ex):
            out.append(circle(x, ey, 33, fill="#ffffff", sw=4))
            out.append(circle(x, ey, 27, fill="none", stroke="#f5c04a", sw=5))
        for k in range(3):
            out.append(path(f"M{f(cx - 16 + k * 16)},{f(cy - 82)} q6,-8 12,0", fill="none", stroke=s["dark"], sw=3))
    else:
        rx, ry = (108, 88) if name in ("cat", "fox") else (102, 90)
        if name == "fox":
            shape = smooth_closed([(cx, cy - ry), (cx + rx * 0.8, cy - ry * 0.7), (cx + rx * 1.02, cy + 6),
                                   (cx + rx * 0.74, cy + ry * 0.62), (cx, cy + ry * 0.98), (cx - rx * 0.74, cy + ry * 0.62),
                                   (cx - rx * 1.02, cy + 6), (cx - rx * 0.8, cy - ry * 0.7)])
        elif name == "cat":
            shape = smooth_closed([(cx, cy - ry), (cx + rx * 0.82, cy - ry * 0.68), (cx + rx * 1.0, cy + 4),
                                   (cx + rx * 1.08, cy + 30), (cx + rx * 0.86, cy + 40), (cx + rx * 0.6, cy + ry * 0.86),
                                   (cx, cy + ry), (cx - rx * 0.6, cy + ry * 0.86), (cx - rx * 0.86, cy + 40),
                                   (cx - rx * 1.08, cy + 30), (cx - rx * 1.0, cy + 4), (cx - rx * 0.82, cy - ry * 0.68)])
        else:
            shape = smooth_closed([(cx + math.cos(a) * rx, cy + math.sin(a) * ry * (1.03 if math.sin(a) > 0 else 0.97))
                                   for a in [i * math.pi / 6 for i in range(12)]])
        out.append(path(shape, fill=fur, sw=SW))
        if name == "fox":
            out.append(path(f"M{f(cx - rx * 0.98)},{f(cy + 10)} C{f(cx - 60)},{f(cy - 10)} {f(cx - 26)},{f(cy + 8)} {f(cx)},{f(cy + 22)} "
                            f"C{f(cx + 26)},{f(cy + 8)} {f(cx + 60)},{f(cy - 10)} {f(cx + rx * 0.98)},{f(cy + 10)} "
                            f"C{f(cx + rx * 0.7)},{f(cy + 60)} {f(cx + 40)},{f(cy + 86)} {f(cx)},{f(cy + 87)} "
                            f"C{f(cx - 40)},{f(cy + 86)} {f(cx - rx * 0.7)},{f(cy + 60)} {f(cx - rx * 0.98)},{f(cy + 10)}Z",
                            fill=s["light"], stroke=None))
            out.append(path(shape, fill="none", sw=SW))
        if name == "panda":
            for x, sgn in ((ex_l, -1), (ex, 1)):
                out.append(f'<ellipse cx="{f(x + sgn * 2)}" cy="{f(ey + 4)}" rx="24" ry="31" fill="{s["dark"]}" '
                           f'transform="rotate({sgn * 32} {f(x)} {f(ey)})"/>')
        if name in ("bear", "panda", "pig", "rabbit", "cat"):
            out.append(ellipse(mx, my - 10, 50, 34, fill=s["light"], stroke=None,
                               extra='opacity="0.95"' if name != "rabbit" else 'opacity="0.0"'))
        if name == "cat":
            for k in (-1, 0, 1):
                out.append(path(f"M{f(cx + k * 16)},{f(cy - 86)} L{f(cx + k * 13)},{f(cy - 66)}", fill="none",
                                stroke=s["dark"], sw=5))
        if name == "bear":
            out.append(ellipse(cx, cy - 62, 14, 6, fill=lighter(s["fur"], 0.3), stroke=None, extra='opacity="0.6"'))
    # cheeks
    for x in (cx - 64, cx + 64):
        cheek_y = ey + 40 if name != "frog" else my - 6
        out.append(ellipse(x if name != "frog" else (cx - 76 if x < cx else cx + 76), cheek_y, 17, 10,
                           fill=BLUSH, stroke=None, extra='opacity="0.55"'))
    # noses
    nose = s["nose"]
    ny = my - 22
    if nose in ("bear", "panda", "fox"):
        out.append(path(f"M{f(cx - 13)},{f(ny - 6)} Q{f(cx)},{f(ny - 11)} {f(cx + 13)},{f(ny - 6)} Q{f(cx + 12)},{f(ny + 6)} "
                        f"{f(cx)},{f(ny + 8)} Q{f(cx - 12)},{f(ny + 6)} {f(cx - 13)},{f(ny - 6)}Z", fill="#3b2418", sw=3))
        out.append(shine(cx - 4, ny - 4, 4, 2, 0, 0.7))
    elif nose in ("cat", "rabbit"):
        out.append(path(f"M{f(cx - 9)},{f(ny - 4)} L{f(cx + 9)},{f(ny - 4)} L{f(cx)},{f(ny + 5)}Z", fill="#f48aa0", sw=3))
        if nose == "cat":
            for sgn in (-1, 1):
                for k, dy in enumerate((-8, 2, 12)):
                    out.append(path(f"M{f(cx + sgn * 54)},{f(ny + dy / 2)} L{f(cx + sgn * 96)},{f(ny + dy - 4)}",
                                    fill="none", stroke=s["dark"], sw=2.5))
    elif nose == "pig":
        sy = my - 30
        out.append(ellipse(cx, sy, 30, 21, fill=doc.rad([(0, "#fcc3cd"), (1, "#f08fa2")]), sw=4))
        out.append(ellipse(cx - 10, sy, 5, 8, fill="#b9566b", stroke=None))
        out.append(ellipse(cx + 10, sy, 5, 8, fill="#b9566b", stroke=None))
        out.append(shine(cx - 14, sy - 10, 7, 3, -10, 0.6))
    # brows give a little expression
    if name not in ("owl", "frog", "panda"):
        for x, sgn in ((ex_l, -1), (ex, 1)):
            out.append(path(f"M{f(x - 10)},{f(ey - 30 - (2 if sgn > 0 else 0))} Q{f(x)},{f(ey - 36)} {f(x + 10)},{f(ey - 30 - (2 if sgn < 0 else 0))}",
                            fill="none", stroke=s["dark"], sw=3.5, extra='opacity="0.7"'))
    out.append(shine(cx - 52, cy - 52, 24, 10, -35, 0.35))
    doc.add(*out)
    return doc.text()


# ---------------------------------------------------------------- ears, eyes, mouth

def ear_svg(name, side):
    s = SPECIES[name]
    kind, _, _, _, w, h = s["ear"]
    doc = Doc(w, h)
    cx = w / 2
    fur = s["fur"]
    inner = "#f7b6c6" if name != "panda" else "#5a4f4f"
    out = []
    if kind == "round":
        out.append(circle(cx, h / 2, w / 2 - 4, fill=s["dark"] if name == "panda" else fur, sw=SW))
        out.append(circle(cx, h / 2 + 3, w / 4, fill=inner if name == "panda" else s["light"], stroke=None))
    elif kind in ("pointy", "fox"):
        tip = (cx + (6 if side == "l" else -6), 5)
        d = (f"M{f(6)},{f(h - 6)} Q{f(2)},{f(h * 0.4)} {f(tip[0])},{f(tip[1])} Q{f(w - 2)},{f(h * 0.4)} {f(w - 6)},{f(h - 6)} "
             f"Q{f(cx)},{f(h + 2)} {f(6)},{f(h - 6)}Z")
        out.append(path(d, fill=fur, sw=SW))
        di = (f"M{f(20)},{f(h - 12)} Q{f(18)},{f(h * 0.5)} {f(tip[0])},{f(22)} Q{f(w - 18)},{f(h * 0.5)} {f(w - 20)},{f(h - 12)}Z")
        out.append(path(di, fill=inner if kind == "pointy" else s["light"], stroke=None))
        if kind == "fox":
            clip = doc.clip(f'<path d="{d}"/>')
            out.append(f'<g clip-path="{clip}"><rect x="0" y="0" width="{w}" height="{h * 0.34}" fill="{s["dark"]}"/></g>')
            out.append(path(d, fill="none", sw=SW))
    elif kind == "long":
        d = (f"M{f(cx)},{f(6)} C{f(w - 2)},{f(10)} {f(w - 4)},{f(h * 0.7)} {f(cx + 14)},{f(h - 4)} "
             f"L{f(cx - 14)},{f(h - 4)} C{f(4)},{f(h * 0.7)} {f(2)},{f(10)} {f(cx)},{f(6)}Z")
        out.append(path(d, fill=fur, sw=SW))
        out.append(path(f"M{f(cx)},{f(24)} C{f(w - 16)},{f(28)} {f(w - 18)},{f(h * 0.68)} {f(cx + 6)},{f(h - 14)} "
                        f"L{f(cx - 6)},{f(h - 14)} C{f(18)},{f(h * 0.68)} {f(16)},{f(28)} {f(cx)},{f(24)}Z",
                        fill="#f7b6c6", stroke=None))
    elif kind == "tuft":
        d = (f"M{f(8)},{f(h - 6)} C{f(6)},{f(h * 0.4)} {f(cx)},{f(14)} {f(cx + (14 if side == 'l' else -14))},{f(4)} "
             f"C{f(w - 4)},{f(h * 0.35)} {f(w - 6)},{f(h * 0.7)} {f(w - 8)},{f(h - 6)}Z")
        out.append(path(d, fill=s["dark"], sw=SW))
        out.append(path(f"M{f(cx - 4)},{f(h - 10)} Q{f(cx)},{f(h * 0.5)} {f(cx + 2)},{f(h * 0.3)}", fill="none",
                        stroke=lighter(s["dark"], 0.3), sw=3))
    elif kind == "pig":
        d = (f"M{f(8)},{f(h - 8)} Q{f(6)},{f(18)} {f(cx + (10 if side == 'l' else -10))},{f(6)} Q{f(w - 4)},{f(24)} {f(w - 8)},{f(h - 8)} "
             f"Q{f(cx)},{f(h)} {f(8)},{f(h - 8)}Z")
        out.append(path(d, fill=fur, sw=SW))
        out.append(path(f"M{f(20)},{f(h - 16)} Q{f(20)},{f(28)} {f(cx + (6 if side == 'l' else -6))},{f(20)} "
                        f"Q{f(w - 18)},{f(30)} {f(w - 20)},{f(h - 16)}Z", fill="#f48aa0", stroke=None))
    doc.add(*out)
    return doc.text()


def eye_svg(name):
    w, h = EYE_CANVAS
    doc = Doc(w, h)
    cx, cy = w / 2, h / 2
    if name == "owl":
        doc.add(circle(cx, cy, 17, fill="#f08a24", sw=3), circle(cx, cy, 11, fill="#2e1c12", stroke=None),
                circle(cx - 5, cy - 6, 4.5, fill="#ffffff", stroke=None), circle(cx + 5, cy + 5, 2, fill="#ffffff", stroke=None))
    elif name == "frog":
        doc.add(ellipse(cx, cy + 2, 13, 15, fill="#2e1c12", stroke=None), circle(cx - 4, cy - 4, 5, fill="#ffffff", stroke=None),
                circle(cx + 5, cy + 7, 2, fill="#ffffff", stroke=None))
    else:
        doc.add(ellipse(cx, cy, 14, 18, fill="#2e1c12", stroke=None), circle(cx - 4, cy - 6, 5.5, fill="#ffffff", stroke=None),
                circle(cx + 5, cy + 7, 2.2, fill="#ffffff", stroke=None))
    return doc.text()


def mouth_svg(name):
    w, h = MOUTH_CANVAS
    doc = Doc(w, h)
    cx = w / 2
    if name == "owl":
        d = f"M{f(cx - 16)},{f(8)} Q{f(cx)},{f(2)} {f(cx + 16)},{f(8)} Q{f(cx + 10)},{f(30)} {f(cx)},{f(42)} Q{f(cx - 10)},{f(30)} {f(cx - 16)},{f(8)}Z"
        doc.add(path(d, fill="#f5a623", sw=4), path(f"M{f(cx - 12)},{f(14)} Q{f(cx)},{f(20)} {f(cx + 12)},{f(14)}", fill="none", sw=2.5),
                shine(cx - 6, 10, 4, 2, 0, 0.6))
        return doc.text()
    half = 26 if name != "frog" else 30
    d = (f"M{f(cx - half)},{f(8)} Q{f(cx)},{f(14)} {f(cx + half)},{f(8)} Q{f(cx + half - 2)},{f(40)} {f(cx)},{f(40)} "
         f"Q{f(cx - half + 2)},{f(40)} {f(cx - half)},{f(8)}Z")
    clip = doc.clip(f'<path d="{d}"/>')
    doc.add(path(d, fill="#7a2f2a", sw=4),
            f'<g clip-path="{clip}"><ellipse cx="{f(cx)}" cy="40" rx="{half * 0.55}" ry="11" fill="#f27b8a"/></g>',
            path(d, fill="none", sw=4))
    return doc.text()


# ---------------------------------------------------------------- body, arms, legs

BODY_PATH = "M105,14 C150,14 166,50 170,98 C176,158 166,206 105,206 C44,206 34,158 40,98 C44,50 60,14 105,14Z"


def body_svg(name):
    s = SPECIES[name]
    w, h = BODY_CANVAS
    doc = Doc(w, h)
    fur = doc.rad([(0, lighter(s["fur"], 0.15)), (1, s["fur"])], 0.4, 0.3, 0.7)
    clip = doc.clip(f'<path d="{BODY_PATH}"/>')
    cloth = s["cloth"]
    cloth_fill = doc.lin([(0, lighter(cloth, 0.12)), (1, darker(cloth, 0.08))])
    inner = []
    if name == "bear":
        inner.append(ellipse(105, 134, 46, 52, fill=s["light"], stroke=None))
        inner.append(path("M30,30 Q105,62 180,30 L180,60 Q105,92 30,60Z", fill=cloth_fill, sw=4))
        inner.append(path("M120,70 L140,70 L146,128 L118,124Z", fill=cloth_fill, sw=4))
        for x in (124, 132, 140):
            inner.append(path(f"M{x},124 L{x},134", fill="none", stroke=darker(cloth, 0.2), sw=3))
    elif name == "cat":
        inner.append(f'<rect x="0" y="56" width="{w}" height="{h}" fill="{cloth}"/>')
        for y in range(76, 220, 26):
            inner.append(f'<rect x="0" y="{y}" width="{w}" height="11" fill="{s["cloth2"]}"/>')
        inner.append(path("M0,56 Q105,84 210,56", fill="none", sw=4))
    elif name == "rabbit":
        inner.append(ellipse(105, 120, 44, 46, fill=s["light"], stroke=None))
        inner.append(f'<path d="M0,140 Q105,126 210,140 L210,220 L0,220Z" fill="{cloth_fill}"/>')
        inner.append(rounded_bib(78, 92, 54, 52, cloth_fill))
        inner.append(path("M78,96 L52,30 M132,96 L158,30", fill="none", stroke=darker(cloth, 0.15), sw=8))
        inner.append(circle(86, 104, 5, fill="#fff6d8", sw=2.5) + circle(124, 104, 5, fill="#fff6d8", sw=2.5))
        inner.append(path("M0,140 Q105,126 210,140", fill="none", sw=4))
    elif name == "fox":
        inner.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{cloth_fill}"/>')
        inner.append(path("M60,14 Q105,60 150,14", fill=s["light"], sw=4))
        inner.append(path("M64,142 L146,142 L152,186 L58,186Z", fill=darker(cloth, 0.12), sw=4))
        inner.append(path("M92,40 L88,82 M118,40 L122,82", fill="none", stroke="#ffffff", sw=3.5))
        inner.append(circle(88, 84, 4, fill="#ffffff", sw=2) + circle(122, 84, 4, fill="#ffffff", sw=2))
    elif name == "panda":
        inner.append(f'<path d="M0,0 L210,0 L210,70 Q105,100 0,70Z" fill="{s["dark"]}"/>')
        inner.append(ellipse(105, 140, 48, 50, fill=s["light"], stroke=None))
        inner.append(path("M105,40 L76,24 Q68,40 76,56 Z M105,40 L134,24 Q142,40 134,56Z", fill=cloth, sw=4))
        inner.append(circle(105, 40, 8, fill=darker(cloth, 0.15), sw=3.5))
    elif name == "frog":
        inner.append(ellipse(105, 136, 52, 56, fill=s["light"], stroke=None))
        inner.append(path("M20,30 Q60,40 70,90 L74,220 L0,220 L0,30Z", fill=cloth_fill, sw=4))
        inner.append(path("M190,30 Q150,40 140,90 L136,220 L210,220 L210,30Z", fill=cloth_fill, sw=4))
        inner.append(circle(62, 120, 4.5, fill="#fff1e0", sw=2) + circle(62, 148, 4.5, fill="#fff1e0", sw=2))
    elif name == "owl":
        for row, y in enumerate((70, 96, 122)):
            for k in range(-2, 3):
                x = 105 + k * 22 + (11 if row % 2 else 0)
                inner.append(path(f"M{x - 10},{y} Q{x},{y + 14} {x + 10},{y}", fill="none", stroke=s["dark"], sw=3))
        inner.append(path("M56,100 Q105,92 154,100 L162,220 L48,220Z", fill="#ffffff", sw=4))
        inner.append(path("M86,150 L124,150 L122,176 L88,176Z", fill="#f1e6d6", sw=3))
        inner.append(path("M56,100 Q36,82 44,60 M154,100 Q174,82 166,60", fill="none", stroke="#ffffff", sw=5))
    elif name == "pig":
        inner.append(ellipse(105, 140, 44, 48, fill=s["light"], stroke=None))
        cape = doc.lin([(0, lighter(cloth, 0.15)), (1, darker(cloth, 0.15))], 0, 0, 1, 0)
        inner.append(path("M0,40 Q64,28 82,74 Q80,150 70,220 L0,220Z", fill=cape, sw=4))
        inner.append(path("M210,40 Q146,28 128,74 Q130,150 140,220 L210,220Z", fill=cape, sw=4))
        inner.append(path("M30,28 Q105,70 180,28 Q186,48 168,58 Q105,90 42,58 Q24,48 30,28Z", fill="#ffffff", sw=4))
        for x, y in ((60, 52), (84, 62), (112, 64), (138, 58), (156, 46)):
            inner.append(path(f"M{x},{y - 4} L{x},{y + 4} M{x - 3},{y + 1} L{x + 3},{y + 1}", fill="none", stroke="#3e3636", sw=2))
        inner.append(circle(105, 74, 9, fill="#f4c430", sw=3.5))
    doc.add(path(BODY_PATH, fill=fur, sw=SW),
            f'<g clip-path="{clip}">{"".join(inner)}</g>',
            path(BODY_PATH, fill="none", sw=SW),
            shine(70, 46, 16, 8, -40, 0.3))
    return doc.text()


def rounded_bib(x, y, w, h, fill):
    return path(f"M{x},{y} L{x + w},{y} L{x + w},{y + h} L{x},{y + h}Z", fill=fill, sw=4)


def arm_svg(name, side):
    s = SPECIES[name]
    w, h = ARM_CANVAS
    doc = Doc(w, h)
    cx = w / 2
    sleeve = {"cat": s["cloth"], "fox": s["cloth"], "panda": s["dark"]}.get(name)
    fur = s["fur"] if name != "panda" else s["dark"]
    if name == "owl":
        out_x = 10 if side == "l" else w - 10
        d = smooth_closed([(cx, 6), (w - 8, 30), (w - 10, 80), (cx + (8 if side == 'r' else -8), h - 6), (10, 80), (8, 30)])
        doc.add(path(d, fill=doc.lin([(0, s["fur"]), (1, s["dark"])]), sw=SW))
        for y in (56, 76, 96):
            doc.add(path(f"M{f(16)},{f(y)} Q{f(cx)},{f(y + 10)} {f(w - 16)},{f(y)}", fill="none", stroke=s["light"], sw=3))
        return doc.text()
    d = (f"M{f(cx - 20)},{f(20)} Q{f(cx - 22)},{f(4)} {f(cx)},{f(4)} Q{f(cx + 22)},{f(4)} {f(cx + 20)},{f(20)} "
         f"L{f(cx + 22)},{f(h - 30)} Q{f(cx + 25)},{f(h - 4)} {f(cx)},{f(h - 4)} Q{f(cx - 25)},{f(h - 4)} {f(cx - 22)},{f(h - 30)}Z")
    clip = doc.clip(f'<path d="{d}"/>')
    parts = [path(d, fill=doc.lin([(0, lighter(fur, 0.1)), (1, fur)], 0, 0, 1, 0), sw=SW)]
    if sleeve:
        stripes = ""
        if name == "cat":
            stripes = "".join(f'<rect x="0" y="{y}" width="{w}" height="9" fill="{s["cloth2"]}"/>' for y in (26, 50, 74))
        parts.append(f'<g clip-path="{clip}"><rect x="0" y="0" width="{w}" height="{h - 34}" fill="{sleeve}"/>{stripes}'
                     f'<rect x="0" y="{h - 40}" width="{w}" height="7" fill="{darker(sleeve, 0.12)}"/></g>')
        parts.append(path(d, fill="none", sw=SW))
    paw = s["light"] if name not in ("panda", "frog") else (s["dark"] if name == "panda" else s["fur"])
    parts.append(ellipse(cx, h - 20, 17, 13, fill=paw, stroke=None, extra='opacity="0.9"'))
    if name == "frog":
        parts.append(circle(cx - 14, h - 8, 6, fill=s["fur"], sw=3) + circle(cx, h - 4, 6, fill=s["fur"], sw=3)
                     + circle(cx + 14, h - 8, 6, fill=s["fur"], sw=3))
    doc.add(*parts)
    return doc.text()


def leg_svg(name, side):
    s = SPECIES[name]
    w, h = LEG_CANVAS
    doc = Doc(w, h)
    cx = w / 2
    toe = 8 if side == "r" else -8
    if name == "owl":
        for k in (-1, 0, 1):
            doc.add(path(f"M{f(cx)},{f(10)} L{f(cx + k * 18 + toe / 2)},{f(h - 10)}", fill="none", stroke=OUTLINE, sw=13),
                    path(f"M{f(cx)},{f(10)} L{f(cx + k * 18 + toe / 2)},{f(h - 10)}", fill="none", stroke="#f5a623", sw=6))
        return doc.text()
    fur = s["dark"] if name == "panda" else (s["fur"] if name != "frog" else s["dark"])
    d = (f"M{f(cx - 18)},{f(6)} L{f(cx + 18)},{f(6)} L{f(cx + 20)},{f(h - 30)} "
         f"Q{f(cx + 22 + toe)},{f(h - 30)} {f(cx + 24 + toe)},{f(h - 16)} Q{f(cx + 24 + toe)},{f(h - 4)} {f(cx + toe)},{f(h - 4)} "
         f"L{f(cx - 16 + toe)},{f(h - 4)} Q{f(cx - 30 + toe)},{f(h - 4)} {f(cx - 28 + toe)},{f(h - 16)} Q{f(cx - 26)},{f(h - 30)} {f(cx - 20)},{f(h - 30)}Z")
    parts = [path(d, fill=doc.lin([(0, lighter(fur, 0.1)), (1, darker(fur, 0.08))], 0, 0, 1, 0), sw=SW)]
    if name == "rabbit":
        parts.append(ellipse(cx + toe, h - 12, 14, 5, fill="#f7b6c6", stroke=None))
    if name == "pig":
        parts.append(path(f"M{f(cx - 22 + toe)},{f(h - 12)} L{f(cx + 20 + toe)},{f(h - 12)}", fill="none", stroke="#b9566b", sw=3))
    doc.add(*parts)
    return doc.text()


# ---------------------------------------------------------------- accessories and effects

def accessory_svg(name):
    bone, _, (w, h) = ACCESSORY[name]
    doc = Doc(w, h)
    cx = w / 2
    if bone == "hat":
        puff = smooth_closed([(cx - 44, h - 52), (cx - 68, h - 76), (cx - 52, h - 118), (cx - 16, h - 120), (cx, h - 134),
                              (cx + 22, h - 122), (cx + 56, h - 116), (cx + 70, h - 80), (cx + 44, h - 52)])
        band = (f"M{f(cx - 48)},{f(h - 58)} L{f(cx + 48)},{f(h - 58)} L{f(cx + 50)},{f(h - 14)} "
                f"Q{f(cx)},{f(h - 2)} {f(cx - 50)},{f(h - 14)}Z")
        doc.add(path(puff, fill=doc.rad([(0, "#ffffff"), (1, "#efe8e0")], 0.4, 0.3, 0.7), sw=SW),
                path(f"M{f(cx - 20)},{f(h - 60)} Q{f(cx - 24)},{f(h - 90)} {f(cx - 14)},{f(h - 104)}", fill="none", stroke="#d8cfc4", sw=3),
                path(f"M{f(cx + 18)},{f(h - 60)} Q{f(cx + 22)},{f(h - 92)} {f(cx + 12)},{f(h - 108)}", fill="none", stroke="#d8cfc4", sw=3),
                path(band, fill="#ffffff", sw=SW),
                path(f"M{f(cx - 49)},{f(h - 40)} Q{f(cx)},{f(h - 30)} {f(cx + 49)},{f(h - 40)}", fill="none", stroke="#e8566a", sw=5),
                shine(cx - 36, h - 100, 12, 6, -30, 0.6))
    else:
        d = (f"M{f(10)},{f(h - 14)} L{f(8)},{f(26)} L{f(36)},{f(52)} L{f(cx)},{f(10)} L{f(w - 36)},{f(52)} "
             f"L{f(w - 8)},{f(26)} L{f(w - 10)},{f(h - 14)} Q{f(cx)},{f(h - 2)} {f(10)},{f(h - 14)}Z")
        doc.add(path(d, fill=doc.lin([(0, "#ffe27a"), (1, "#eaa92a")]), sw=SW),
                path(f"M{f(12)},{f(h - 30)} Q{f(cx)},{f(h - 18)} {f(w - 12)},{f(h - 30)}", fill="none", stroke="#c98a1e", sw=3),
                circle(cx, h - 40, 9, fill="#e8566a", sw=3), circle(34, h - 38, 6, fill="#6fb6e8", sw=3),
                circle(w - 34, h - 38, 6, fill="#7cc47a", sw=3),
                circle(8, 24, 6, fill="#fff3c4", sw=3), circle(cx, 9, 7, fill="#fff3c4", sw=3), circle(w - 8, 24, 6, fill="#fff3c4", sw=3),
                shine(34, 52, 10, 4, -40, 0.7))
    return doc.text()


def fx_svgs():
    """Shared effect sprites keyed by sprite name."""
    out = {}
    d = Doc(72, 66)
    d.add(path(heart_path(36, 36, 26), fill=d.rad([(0, "#ff9ab4"), (1, "#f0507a")], 0.4, 0.3, 0.7), sw=4.5),
          shine(24, 24, 7, 4, -35, 0.7))
    out["guest_fx_heart"] = d.text()
    d = Doc(88, 66)
    puff = smooth_closed([(14, 50), (8, 34), (22, 20), (38, 22), (48, 8), (66, 14), (72, 30), (82, 40), (74, 56), (44, 58)])
    d.add(path(puff, fill="#ffffff", stroke="#c9b7aa", sw=4), shine(32, 30, 8, 4, -20, 0.9),
          path("M30,44 Q44,36 58,44", fill="none", stroke="#ff8a65", sw=3))
    out["guest_fx_steam"] = d.text()
    d = Doc(72, 72)
    arms = []
    for k in range(6):
        a = math.radians(k * 60)
        x, y = 36 + math.cos(a) * 28, 36 + math.sin(a) * 28
        arms.append(f"M36,36 L{f(x)},{f(y)}")
        for sgn in (-1, 1):
            b = a + sgn * math.radians(40)
            mx, my = 36 + math.cos(a) * 18, 36 + math.sin(a) * 18
            arms.append(f"M{f(mx)},{f(my)} L{f(mx + math.cos(b) * 9)},{f(my + math.sin(b) * 9)}")
    dd = " ".join(arms)
    d.add(path(dd, fill="none", stroke="#3f6f9a", sw=10), path(dd, fill="none", stroke="#bfe6ff", sw=5),
          circle(36, 36, 6, fill="#ffffff", stroke="#3f6f9a", sw=3))
    out["guest_fx_snow"] = d.text()
    d = Doc(42, 58)
    d.add(path("M21,4 C30,20 38,30 38,38 C38,48 30,54 21,54 C12,54 4,48 4,38 C4,30 12,20 21,4Z",
               fill=d.lin([(0, "#bfe9ff"), (1, "#6cc3f0")]), sw=4), shine(14, 38, 3, 7, 10, 0.8))
    out["guest_fx_sweat"] = d.text()
    d = Doc(100, 60)
    for k, y in enumerate((14, 30, 46)):
        wv = " ".join(f"{f(10 + i * 10)},{f(y + (5 if i % 2 else -5))}" for i in range(9))
        d.add(path("M" + wv.replace(" ", " L"), fill="none", stroke="#4f8a3c", sw=9),
              path("M" + wv.replace(" ", " L"), fill="none", stroke="#a5d66a", sw=4))
    out["guest_fx_squiggle"] = d.text()
    d = Doc(64, 64)
    vein = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        cx, cy = 32 + math.cos(a) * 15, 32 + math.sin(a) * 15
        b = a + math.pi
        p1 = (cx + math.cos(b + 0.9) * 12, cy + math.sin(b + 0.9) * 12)
        p2 = (cx + math.cos(b - 0.9) * 12, cy + math.sin(b - 0.9) * 12)
        vein.append(f"M{f(p1[0])},{f(p1[1])} Q{f(cx)},{f(cy)} {f(p2[0])},{f(p2[1])}")
    vd = " ".join(vein)
    d.add(path(vd, fill="none", stroke="#8a1c2b", sw=11), path(vd, fill="none", stroke="#ff5a6e", sw=6))
    out["guest_fx_anger"] = d.text()
    d = Doc(92, 74)
    cloud = smooth_closed([(12, 52), (8, 36), (20, 22), (36, 24), (46, 10), (64, 14), (72, 28), (86, 38), (80, 58), (48, 64)])
    d.add(path(cloud, fill="#efe6ff", stroke="#9c86c8", sw=4), circle(78, 66, 6, fill="#efe6ff", stroke="#9c86c8", sw=3),
          path("M28,42 Q36,34 44,42 T60,42", fill="none", stroke="#9c86c8", sw=4), shine(30, 30, 8, 4, -20, 0.9))
    out["guest_fx_bubble"] = d.text()
    d = Doc(54, 66)
    d.add(path("M22,50 L22,12 L46,6 L46,42", fill="none", stroke=OUTLINE, sw=10),
          path("M22,50 L22,12 L46,6 L46,42", fill="none", stroke="#ffb347", sw=5),
          ellipse(15, 51, 11, 8, fill="#ffb347", sw=4), ellipse(39, 43, 11, 8, fill="#ffb347", sw=4))
    out["guest_fx_note"] = d.text()
    return out


def _embed(svg_text, prefix, cx, cy, rot=0.0):
    """One part's SVG inside another at pixel (cx, cy), turned rot degrees (counter-clockwise, y up)."""
    import re
    head, body = svg_text.split(">", 1)
    w = float(re.search(r'width="([0-9.]+)"', head).group(1))
    h = float(re.search(r'height="([0-9.]+)"', head).group(1))
    inner = body.rsplit("</svg>", 1)[0].replace('id="', f'id="{prefix}').replace("url(#", f"url(#{prefix}")
    return (f'<g transform="translate({f(cx)} {f(cy)}) rotate({f(-rot)}) translate({f(-w / 2)} {f(-h / 2)})">'
            f'{inner}</g>')


def face_svg(name, parts):
    """Head, ears, eyes, mouth and hat as the rig puts them together: the guest's portrait."""
    s = SPECIES[name]
    size = 340
    d = Doc(size, size)
    hx, hy = size / 2, size / 2 + 30
    at = lambda x, y: (hx + x * PPU, hy - y * PPU)
    out = []
    if s["ear"]:
        _, (ex, ey), off, tilt, _, _ = s["ear"]
        for side, sgn in (("l", -1), ("r", 1)):
            rot = -sgn * tilt
            r = math.radians(rot)
            x, y = at(sgn * ex - off * math.sin(r), ey + off * math.cos(r))
            out.append(_embed(parts[f"guest_{name}_ear_{side}"], f"e{side}", x, y, rot))
    out.append(_embed(parts[f"guest_{name}_head"], "h", *at(0, 0)))
    for side, sgn in (("l", -1), ("r", 1)):
        out.append(_embed(parts[f"guest_{name}_eye_{side}"], f"y{side}", *at(sgn * s["eyes"][0], s["eyes"][1])))
    out.append(_embed(parts[f"guest_{name}_mouth"], "m", *at(0, s["mouth"])))
    if name in ACCESSORY:
        acc, (ax, ay), _ = ACCESSORY[name]
        out.append(_embed(parts[f"guest_{name}_{acc}"], "a", *at(ax, ay)))
    # Fit the portrait: hats and long ears reach higher than the others.
    scale = 0.78 if name in ACCESSORY or name == "rabbit" else 0.9
    d.add(f'<g transform="translate({size / 2} {size / 2}) scale({scale}) translate({-size / 2} {-size / 2})">'
          + "".join(out) + "</g>")
    return d.text()


def all_guest_svgs():
    """Every guest sprite name with its SVG text."""
    out = {}
    for name in ALL:
        s = SPECIES[name]
        p = f"guest_{name}_"
        out[p + "head"] = head_svg(name)
        out[p + "body"] = body_svg(name)
        out[p + "eye_l"] = eye_svg(name)
        out[p + "eye_r"] = eye_svg(name)
        out[p + "mouth"] = mouth_svg(name)
        for side in ("l", "r"):
            out[p + "arm_" + side] = arm_svg(name, side)
            out[p + "leg_" + side] = leg_svg(name, side)
            if s["ear"]:
                out[p + "ear_" + side] = ear_svg(name, side)
        if name in ACCESSORY:
            out[p + ACCESSORY[name][0]] = accessory_svg(name)
    for name in ALL:
        out[f"guest_{name}_face"] = face_svg(name, out)
    out.update(fx_svgs())
    return out
