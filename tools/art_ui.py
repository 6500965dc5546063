# Board cells, counter scene, splash, icons and widgets, all in the same warm bakery style as the foods.
import math
import random

import art_food
from svgkit import (OUTLINE, Doc, circle, darker, ellipse, f, heart_path, label, lighter, path, rounded_rect,
                    scallop_ellipse, shine, smooth_closed, sparkle, star_path)

CREAM = "#fff4e2"
PEACH = "#f9dcc4"
WOOD = "#c98b5a"
WOOD_LIGHT = "#e8b27c"
MINT = "#8fd6b4"
PINK = "#f7a1b5"
CORAL = "#f47c5a"
GOLD = "#f2b630"


# ---------------------------------------------------------------- board

def cell_open():
    d = Doc(200, 200)
    top = d.lin([(0, "#fffaf0"), (1, "#f8e6c8")])
    d.add(rounded_rect(10, 14, 180, 180, 30, fill="#d9b48a", stroke=None),
          rounded_rect(10, 8, 180, 180, 30, fill=top, stroke="#c99a6c", sw=4),
          rounded_rect(24, 22, 152, 152, 22, fill="none", stroke="#efd3ad", sw=3,
                       extra='stroke-dasharray="2 9"'),
          shine(52, 36, 22, 6, -10, 0.55))
    return d.text()


def cell_locked():
    d = Doc(200, 200)
    top = d.lin([(0, "#d8c2ad"), (1, "#bfa58e")])
    clip = d.clip('<rect x="10" y="8" width="180" height="180" rx="30"/>')
    stripes = "".join(f'<path d="M{x},8 L{x - 180},188" stroke="#ccb49c" stroke-width="12"/>' for x in range(40, 400, 36))
    d.add(rounded_rect(10, 14, 180, 180, 30, fill="#9c8068", stroke=None),
          rounded_rect(10, 8, 180, 180, 30, fill=top, stroke=None),
          f'<g clip-path="{clip}" opacity="0.6">{stripes}</g>',
          rounded_rect(10, 8, 180, 180, 30, fill="none", stroke="#9c8068", sw=4))
    return d.text()


def lock():
    d = Doc(96, 110)
    body = d.lin([(0, "#ffd56b"), (1, "#e8a52a")])
    d.add(path("M26,52 L26,36 C26,12 70,12 70,36 L70,52", fill="none", stroke=OUTLINE, sw=16),
          path("M26,52 L26,36 C26,12 70,12 70,36 L70,52", fill="none", stroke="#c9cdd6", sw=8),
          rounded_rect(12, 46, 72, 58, 16, fill=body, sw=5),
          circle(48, 70, 8, fill=OUTLINE, stroke=None), path("M48,72 L48,88", fill="none", stroke=OUTLINE, sw=7),
          shine(30, 58, 10, 4, -20, 0.6))
    return d.text()


def recycle_bin(open_lid=False):
    d = Doc(180, 200)
    body = d.lin([(0, "#a6e3c6"), (1, "#5fbf95")], 0, 0, 1, 0)
    can = "M36,64 L144,64 L132,182 Q131,192 120,192 L60,192 Q49,192 48,182Z"
    ribs = "".join(path(f"M{x},84 L{x + (2 if x > 90 else -2)},176", fill="none", stroke="#4fa37f", sw=4,
                        extra='opacity="0.5"') for x in (64, 90, 116))
    arrows = []
    for k in range(3):
        a0 = math.radians(-90 + k * 120 + 18)
        a1 = math.radians(-90 + k * 120 + 100)
        r, cx, cy = 28, 90, 128
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        tip = (cx + r * math.cos(a1 + 0.35), cy + r * math.sin(a1 + 0.35))
        arc = f"M{f(p0[0])},{f(p0[1])} A{r},{r} 0 0 1 {f(p1[0])},{f(p1[1])}"
        head = (f"M{f(p1[0] + 9 * math.cos(a1))},{f(p1[1] + 9 * math.sin(a1))} L{f(tip[0])},{f(tip[1])} "
                f"L{f(p1[0] - 9 * math.cos(a1))},{f(p1[1] - 9 * math.sin(a1))}Z")
        arrows.append(path(arc, fill="none", stroke=OUTLINE, sw=12) + path(head, fill="#ffffff", sw=3.5)
                      + path(arc, fill="none", stroke="#ffffff", sw=6))
    if open_lid:
        # A release now sells the piece: the lid swings up and the can glows.
        glow = d.rad([(0.55, "#fff2a0d0"), (1, "#ffd24a00")], 0.5, 0.62, 0.55)
        d.add(ellipse(90, 126, 88, 84, fill=glow, stroke=None))
    d.add(ellipse(90, 192, 62, 8, fill=OUTLINE, stroke=None, extra='opacity="0.15"'),
          path(can, fill=body, sw=5), ribs, "".join(arrows))
    if open_lid:
        d.add(rounded_rect(40, 56, 100, 12, 6, fill="#3f8f6a", stroke=None),
              '<g transform="translate(0 6) rotate(15 156 52)">',
              rounded_rect(24, 36, 132, 24, 12, fill="#9fe0c0", sw=5),
              rounded_rect(72, 20, 36, 20, 8, fill="#9fe0c0", sw=5),
              '</g>')
    else:
        d.add(rounded_rect(24, 46, 132, 24, 12, fill="#7fd0aa", sw=5),
              rounded_rect(72, 30, 36, 20, 8, fill="#7fd0aa", sw=5))
    d.add(shine(54, 94, 6, 18, 0, 0.45), shine(50, 52, 14, 4, 0, 0.6))
    return d.text()


def purchase_button():
    d = Doc(240, 240)
    ring = d.lin([(0, "#ff9a6e"), (1, "#e8613f")])
    inner = d.rad([(0, "#fffaf0"), (1, "#f6e2c2")], 0.45, 0.4, 0.6)
    d.add(circle(120, 126, 106, fill="#b94a2e", stroke=None),
          circle(120, 118, 106, fill=ring, sw=5),
          circle(120, 118, 84, fill=inner, stroke="#c4563a", sw=5),
          path("M40,86 A86,86 0 0 1 110,34", fill="none", stroke="#ffffff", sw=8, extra='opacity="0.45"'),
          circle(200, 40, 24, fill="#7cc47a", sw=4.5),
          path("M200,28 L200,52 M188,40 L212,40", fill="none", stroke="#ffffff", sw=6))
    return d.text()


def purchase_fill():
    d = Doc(240, 240)
    glow = d.rad([(0, "#ffe79a", "0.75"), (1, "#ffb347", "0.8")], 0.5, 0.5, 0.5)
    d.add(circle(120, 118, 82, fill=glow, stroke=None))
    return d.text()


def background():
    w, h = 1080, 1920
    d = Doc(w, h)
    rnd = random.Random(7)
    wall_bottom, floor_bottom, counter_top = 740, 880, 940
    out = [f'<rect width="{w}" height="{wall_bottom}" fill="{PEACH}"/>']
    out += [f'<rect x="{x}" y="0" width="36" height="{wall_bottom}" fill="#f6d0b4"/>' for x in range(18, w, 90)]
    # wainscot
    out.append(f'<rect x="0" y="600" width="{w}" height="{wall_bottom - 600}" fill="#eab79a"/>')
    out.append(f'<rect x="0" y="592" width="{w}" height="16" fill="#d99d7c"/>')
    for x in range(30, w, 210):
        out.append(rounded_rect(x, 626, 180, 96, 14, fill="none", stroke="#d99d7c", sw=5))
    # window with a soft sky and curtains
    sky = d.lin([(0, "#bfe6f7"), (1, "#fdf0d8")])
    out.append(rounded_rect(80, 250, 330, 300, 40, fill="#fffaf0", stroke="#b98565", sw=8))
    out.append(rounded_rect(104, 274, 282, 252, 26, fill=sky, stroke="#b98565", sw=5))
    out.append(ellipse(190, 340, 44, 18, fill="#ffffff", stroke=None, extra='opacity="0.85"')
               + ellipse(226, 330, 34, 20, fill="#ffffff", stroke=None, extra='opacity="0.85"'))
    out.append(ellipse(320, 430, 60, 20, fill="#ffffff", stroke=None, extra='opacity="0.7"'))
    out.append(path("M245,274 L245,526 M104,400 L386,400", fill="none", stroke="#b98565", sw=6))
    for sx in (1, -1):
        x0 = 80 if sx == 1 else 410
        out.append(path(f"M{x0},236 Q{x0 + sx * 90},240 {x0 + sx * 70},320 Q{x0 + sx * 40},420 {x0 + sx * 60},560 "
                        f"L{x0 - sx * 10},560 L{x0 - sx * 10},236Z", fill=PINK, sw=5))
        out.append(path(f"M{x0 + sx * 20},250 Q{x0 + sx * 40},380 {x0 + sx * 24},548", fill="none",
                        stroke="#f28aa3", sw=4))
    out.append(rounded_rect(60, 222, 370, 22, 11, fill="#b98565", sw=4))
    # chalkboard with doodles only (no words), framed in wood
    out.append(rounded_rect(620, 240, 380, 290, 24, fill="#b98565", sw=6))
    out.append(rounded_rect(640, 260, 340, 250, 14, fill="#4f5b55", stroke=None))
    chalk = 'fill="none" stroke="#f4efe6" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" opacity="0.85"'
    out.append(f'<path d="M690,380 L740,380 L730,420 L700,420Z M688,380 Q690,350 715,346 Q740,350 742,380" {chalk}/>')
    out.append(f'<path d="{heart_path(810, 370, 18)}" {chalk}/>')
    out.append(f'<circle cx="900" cy="372" r="28" {chalk}/><circle cx="900" cy="372" r="9" {chalk}/>')
    for y in (450, 476):
        out.append(f'<path d="M684,{y} L800,{y} M830,{y} L940,{y}" {chalk} stroke-dasharray="1 16"/>')
    # shelf with jars and loaves
    out.append(rounded_rect(470, 470, 130, 14, 7, fill="#b98565", sw=4))
    out.append(rounded_rect(484, 420, 40, 52, 12, fill="#cfe8f0", sw=4) + rounded_rect(482, 410, 44, 14, 6, fill=PINK, sw=4))
    out.append(rounded_rect(538, 430, 44, 42, 12, fill="#fff0c8", sw=4) + rounded_rect(536, 420, 48, 14, 6, fill=MINT, sw=4))
    # hanging lamps with a warm glow
    for lx in (300, 800):
        glow = d.rad([(0, "#fff3c4", "0.8"), (1, "#fff3c4", "0")])
        out.append(circle(lx, 200, 150, fill=glow, stroke=None))
        out.append(path(f"M{lx},0 L{lx},150", fill="none", stroke="#8a6247", sw=5))
        out.append(path(f"M{lx - 60},206 Q{lx - 56},146 {lx},146 Q{lx + 56},146 {lx + 60},206Z", fill="#f5c16c", sw=5))
        out.append(ellipse(lx, 210, 22, 12, fill="#fff6d0", sw=4))
    # floor boards
    out.append(f'<rect x="0" y="{wall_bottom}" width="{w}" height="{floor_bottom - wall_bottom}" fill="#d9a673"/>')
    for y in (wall_bottom + 46, wall_bottom + 96):
        out.append(f'<path d="M0,{y} L{w},{y}" stroke="#c28d5b" stroke-width="4"/>')
    for i in range(14):
        x = rnd.randint(0, w)
        y = wall_bottom + (0 if i % 3 == 0 else 46 if i % 3 == 1 else 96)
        out.append(f'<path d="M{x},{y} L{x},{y + (46 if y < wall_bottom + 96 else floor_bottom - y)}" '
                   f'stroke="#c28d5b" stroke-width="4"/>')
    out.append(f'<rect x="0" y="{wall_bottom}" width="{w}" height="10" fill="#c28d5b"/>')
    # counter: a light top edge and a warm wooden front that holds the board
    front = d.lin([(0, "#c98b5a"), (1, "#a86c42")])
    out.append(f'<rect x="0" y="{counter_top}" width="{w}" height="{h - counter_top}" fill="{front}"/>')
    for x in range(0, w, 135):
        out.append(f'<path d="M{x},{counter_top + 40} L{x},{h}" stroke="#b37748" stroke-width="5" opacity="0.6"/>')
    top = d.lin([(0, "#f7d6a3"), (1, "#e6b57a")])
    out.append(f'<rect x="0" y="{floor_bottom}" width="{w}" height="{counter_top - floor_bottom + 12}" fill="{top}"/>')
    out.append(f'<rect x="0" y="{floor_bottom}" width="{w}" height="8" fill="#fff0d2" opacity="0.8"/>')
    out.append(f'<rect x="0" y="{counter_top + 10}" width="{w}" height="10" fill="#8f5a35" opacity="0.45"/>')
    # the board mat: a quilted cloth with a stitched edge
    mat_x, mat_y, mat_w, mat_h = 50, 1010, 980, 700
    out.append(rounded_rect(mat_x, mat_y + 12, mat_w, mat_h, 56, fill="#8f5a35", stroke=None, extra='opacity="0.45"'))
    out.append(rounded_rect(mat_x, mat_y, mat_w, mat_h, 56, fill=CREAM, stroke="#b98565", sw=6))
    clip = d.clip(f'<rect x="{mat_x}" y="{mat_y}" width="{mat_w}" height="{mat_h}" rx="56"/>')
    check = []
    for x in range(mat_x, mat_x + mat_w, 70):
        check.append(f'<rect x="{x}" y="{mat_y}" width="35" height="{mat_h}" fill="#f9c9b4" opacity="0.28"/>')
    for y in range(mat_y, mat_y + mat_h, 70):
        check.append(f'<rect x="{mat_x}" y="{y}" width="{mat_w}" height="35" fill="#f9c9b4" opacity="0.28"/>')
    out.append(f'<g clip-path="{clip}">{"".join(check)}</g>')
    out.append(rounded_rect(mat_x + 18, mat_y + 18, mat_w - 36, mat_h - 36, 42, fill="none", stroke="#e79a86", sw=4,
                            extra='stroke-dasharray="14 10"'))
    # a strip for the kitchen button and the bin
    out.append(rounded_rect(40, 1740, 1000, 160, 40, fill="#8f5a35", stroke=None, extra='opacity="0.35"'))
    d.add(*out)
    return d.text()


# ---------------------------------------------------------------- ui

def top_bar():
    w, h = 1080, 180
    d = Doc(w, h)
    stripe_w = 90
    scallop = "M0,0 L1080,0 L1080,118"
    x = w
    while x > 0:
        nx = x - stripe_w
        scallop += f" Q{x - stripe_w / 2},{172} {nx},{118}"
        x = nx
    scallop += " Z"
    clip = d.clip(f'<path d="{scallop}"/>')
    stripes = "".join(f'<rect x="{x}" y="0" width="{stripe_w / 2}" height="{h}" fill="{CREAM}"/>'
                      for x in range(0, w, stripe_w))
    d.add(f'<path d="{scallop}" fill="#8f5a35" opacity="0.25" transform="translate(0 8)"/>',
          f'<g clip-path="{clip}"><rect width="{w}" height="{h}" fill="{PINK}"/>{stripes}'
          f'<rect width="{w}" height="40" fill="#000000" opacity="0.06"/></g>',
          f'<path d="{scallop}" fill="none" stroke="#c9707f" stroke-width="5" stroke-linejoin="round"/>',
          f'<rect x="0" y="0" width="{w}" height="16" fill="#b98565"/>')
    return d.text()


def coin(size=96):
    d = Doc(size, size)
    c = size / 2
    face = d.rad([(0, "#ffe58a"), (0.7, "#f7c23c"), (1, "#e39a1f")], 0.4, 0.35, 0.7)
    d.add(circle(c, c + 3, c - 6, fill="#b9761a", stroke=None),
          circle(c, c, c - 6, fill=face, sw=4.5),
          circle(c, c, c - 16, fill="none", stroke="#d9931f", sw=3),
          path(heart_path(c, c + 2, size * 0.15), fill="#f0a92a", stroke="#c47f16", sw=3),
          shine(c - size * 0.18, c - size * 0.2, size * 0.1, size * 0.05, -35, 0.8))
    return d.text()


def exp_star(size=96):
    d = Doc(size, size)
    c = size / 2
    fill = d.rad([(0, "#c6ecff"), (1, "#5fb4ec")], 0.4, 0.35, 0.7)
    d.add(path(star_path(c, c + 3, c - 4, c * 0.5, round_k=0.55), fill="#3d86b8", stroke=None),
          path(star_path(c, c, c - 4, c * 0.5, round_k=0.55), fill=fill, sw=4.5),
          shine(c - 10, c - 12, 8, 4, -35, 0.8))
    return d.text()


# The order bubble comes in one width per request count (slots of 1.38 units, 160 px a unit), so
# its corners and its tail keep their shape; the tail sits 0.9 units from the left, over the guest.
BUBBLE_PX_PER_UNIT = 160
BUBBLE_SLOT_UNITS = 1.38
BUBBLE_MARGIN_UNITS = 0.5


def request_bubble(count=3):
    w = round((count * BUBBLE_SLOT_UNITS + BUBBLE_MARGIN_UNITS) * BUBBLE_PX_PER_UNIT)
    h = 280
    d = Doc(w, h)
    body = d.lin([(0, "#ffffff"), (1, "#fff1de")])
    tail = round(0.9 * BUBBLE_PX_PER_UNIT)
    r = 34
    bubble = (f"M{r + 8},8 L{w - r - 8},8 Q{w - 8},8 {w - 8},{r + 8} L{w - 8},{240 - r} Q{w - 8},240 {w - r - 8},240 "
              f"L{tail + 30},240 L{tail},274 L{tail - 30},240 L{r + 8},240 Q8,240 8,{240 - r} L8,{r + 8} Q8,8 {r + 8},8Z")
    d.add(f'<path d="{bubble}" fill="#8f5a35" opacity="0.2" transform="translate(0 6)"/>',
          path(bubble, fill=body, stroke="#b98565", sw=6),
          shine(min(90, w // 4), 30, min(40, w // 8), 7, 0, 0.8))
    return d.text()


def request_badge():
    # The asked-for level, large enough to read at arm's length: white on dark brown.
    d = Doc(72, 72)
    d.add(circle(36, 38, 32, fill="#3b2112", stroke=None, extra='opacity="0.35"'),
          circle(36, 35, 31, fill="#6e4429", stroke="#ffffff", sw=5))
    return d.text()


def patience_ring():
    # The track behind a special guest's patience dots, with room for the bonus in the middle.
    d = Doc(160, 160)
    fill = d.rad([(0, "#fffdf6"), (1, "#f3e4cb")], 0.5, 0.45, 0.6)
    d.add(circle(80, 84, 74, fill="#8f5a35", stroke=None, extra='opacity="0.25"'),
          circle(80, 80, 74, fill=fill, stroke="#b98565", sw=5),
          circle(80, 80, 60, fill="none", stroke="#ecd3ae", sw=14))
    return d.text()


def patience_dot():
    d = Doc(40, 40)
    d.add(circle(20, 20, 16, fill="#ffffff", stroke=OUTLINE, sw=3.5))
    return d.text()


def request_slot():
    d = Doc(150, 150)
    fill = d.rad([(0, "#fffdf6"), (1, "#f3e4cb")], 0.5, 0.45, 0.6)
    d.add(rounded_rect(8, 12, 134, 134, 30, fill="#e2c9a4", stroke=None),
          rounded_rect(8, 6, 134, 134, 30, fill=fill, stroke="#d6b48b", sw=4))
    return d.text()


def tick():
    d = Doc(72, 72)
    d.add(circle(36, 38, 31, fill="#3f8f4f", stroke=None), circle(36, 35, 31, fill="#6cc070", sw=4),
          path("M20,36 L31,47 L53,24", fill="none", stroke=OUTLINE, sw=12),
          path("M20,36 L31,47 L53,24", fill="none", stroke="#ffffff", sw=7),
          shine(24, 20, 8, 4, -35, 0.5))
    return d.text()


def full_level():
    d = Doc(104, 52)
    rib = d.lin([(0, "#ffe27a"), (1, "#eaa92a")])
    d.add(path("M6,12 L18,26 L6,40 L24,40 L24,12Z", fill="#d9893a", sw=3.5),
          path("M98,12 L86,26 L98,40 L80,40 L80,12Z", fill="#d9893a", sw=3.5),
          rounded_rect(16, 6, 72, 38, 12, fill=rib, sw=4),
          label(52, 33, "MAX", 20, fill="#ffffff", sw=5))
    return d.text()


def request_mark():
    d = Doc(60, 60)
    bubble = "M30,6 C46,6 54,16 54,27 C54,39 44,47 30,47 L24,47 L14,56 L16,45 C10,41 6,35 6,27 C6,16 14,6 30,6Z"
    d.add(path(bubble, fill="#ff7a93", sw=4), path(heart_path(30, 27, 9), fill="#ffffff", stroke=None),
          shine(18, 16, 5, 3, -35, 0.6))
    return d.text()


def tutorial_hand():
    d = Doc(140, 160)
    skin = d.lin([(0, "#fffaf2"), (1, "#f6dcc4")], 0, 0, 1, 0)
    hand = ("M46,14 Q46,4 56,4 Q66,4 66,14 L66,68 L70,60 Q80,56 86,64 L88,70 Q98,64 106,72 L108,80 Q118,76 124,86 "
            "L124,118 Q124,150 92,152 L68,152 Q48,152 38,132 L18,98 Q14,88 22,84 Q30,80 38,90 L46,100Z")
    d.add(path(hand, fill=skin, sw=5),
          path("M88,72 L88,96 M108,82 L108,100 M66,68 L66,96", fill="none", stroke="#d7b79a", sw=3),
          rounded_rect(50, 132, 66, 22, 8, fill="#7fc8f8", sw=4),
          shine(52, 22, 4, 10, 0, 0.7))
    return d.text()


def tutorial_ghost():
    d = Doc(160, 160)
    glow = d.rad([(0, "#ffffff", "0.75"), (0.7, "#fff6d8", "0.45"), (1, "#fff6d8", "0")])
    d.add(circle(80, 80, 78, fill=glow, stroke=None),
          circle(80, 80, 62, fill="none", stroke="#ffffff", sw=6, extra='stroke-dasharray="12 12" opacity="0.9"'),
          circle(80, 80, 62, fill="none", stroke="#f2b630", sw=2.5, extra='stroke-dasharray="12 12" opacity="0.8"'))
    return d.text()


def settings_gear():
    d = Doc(104, 104)
    c = 52
    pts = []
    for i in range(32):  # eight teeth, four corners each
        a = math.radians(i * 11.25 - 5.6)
        r = 45 if i % 4 in (1, 2) else 35
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    gear = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + "Z"
    fill = d.lin([(0, "#fff2da"), (1, "#e8c796")])
    d.add(circle(c, c + 3, 46, fill="#8f5a35", stroke=None, extra='opacity="0.2"'),
          path(gear, fill=fill, sw=5), circle(c, c, 14, fill="#b98565", sw=4.5),
          shine(36, 30, 8, 4, -35, 0.7))
    return d.text()


def settings_panel():
    # Three switch rows (sound, music, language) sit on soft row cards; the two page buttons below
    # stand on the panel itself. The game centres the title on the ribbon.
    w, h = 760, 1040
    d = Doc(w, h)
    fill = d.lin([(0, "#fffaf0"), (1, "#f8e8cf")])
    d.add(rounded_rect(16, 30, w - 32, h - 40, 56, fill="#8f5a35", stroke=None, extra='opacity="0.3"'),
          rounded_rect(16, 20, w - 32, h - 40, 56, fill="#d9a673", stroke="#8f5a35", sw=6),
          rounded_rect(36, 40, w - 72, h - 80, 40, fill=fill, stroke="#c99a6c", sw=4))
    rib = d.lin([(0, "#ffb3c2"), (1, "#f0849c")])
    d.add(path("M120,40 L640,40 L670,78 L640,116 L120,116 L90,78Z", fill=rib, sw=5),
          path("M150,50 L610,50", fill="none", stroke="#ffffff", sw=3, extra='opacity="0.6" stroke-dasharray="10 8"'))
    for y in (200, 350, 500):
        d.add(rounded_rect(80, y, w - 160, 120, 30, fill="#fff1dc", stroke="#ecd3ae", sw=3))
    return d.text()


def toggle(on):
    d = Doc(152, 80)
    track = d.lin([(0, "#8fdca0"), (1, "#58b86c")]) if on else d.lin([(0, "#ddd3c9"), (1, "#bcb0a4")])
    knob_x = 112 if on else 40
    d.add(rounded_rect(6, 10, 140, 64, 32, fill=darker("#58b86c" if on else "#bcb0a4", 0.3), stroke=None),
          rounded_rect(6, 6, 140, 64, 32, fill=track, sw=4.5),
          circle(knob_x, 38, 26, fill="#fffaf0", sw=4.5),
          shine(knob_x - 8, 28, 8, 4, -30, 0.9))
    if on:
        d.add(path("M30,38 L40,48 L58,28", fill="none", stroke="#ffffff", sw=6))
    else:
        d.add(path("M100,28 L120,48 M120,28 L100,48", fill="none", stroke="#ffffff", sw=6))
    return d.text()


def button():
    w, h = 360, 120
    d = Doc(w, h)
    fill = d.lin([(0, "#ffb36b"), (1, "#f2843f")])
    d.add(rounded_rect(6, 14, w - 12, h - 20, 44, fill="#b9602a", stroke=None),
          rounded_rect(6, 6, w - 12, h - 20, 44, fill=fill, sw=5),
          rounded_rect(28, 16, w - 56, 22, 11, fill="#ffffff", stroke=None, extra='opacity="0.35"'))
    return d.text()


def close_button():
    d = Doc(92, 92)
    fill = d.lin([(0, "#ff8e9e"), (1, "#e85570")])
    d.add(circle(46, 50, 40, fill="#a83249", stroke=None), circle(46, 46, 40, fill=fill, sw=5),
          path("M32,32 L60,60 M60,32 L32,60", fill="none", stroke=OUTLINE, sw=14),
          path("M32,32 L60,60 M60,32 L32,60", fill="none", stroke="#ffffff", sw=8),
          shine(32, 26, 9, 4, -35, 0.6))
    return d.text()


def progress_bg():
    d = Doc(560, 44)
    d.add(rounded_rect(3, 3, 554, 38, 19, fill="#8f5a35", stroke="#6e4429", sw=4, extra='fill-opacity="0.55"'),
          rounded_rect(10, 8, 540, 10, 5, fill="#000000", stroke=None, extra='opacity="0.12"'))
    return d.text()


def progress_fill():
    d = Doc(560, 44)
    fill = d.lin([(0, "#b6f0a4"), (1, "#55c06a")])
    d.add(rounded_rect(3, 3, 554, 38, 19, fill=fill, stroke="#3f8f4f", sw=4),
          rounded_rect(14, 9, 532, 8, 4, fill="#ffffff", stroke=None, extra='opacity="0.5"'))
    return d.text()


def coin_label_bg():
    d = Doc(300, 84)
    fill = d.lin([(0, "#fffaf0"), (1, "#f3dfc0")])
    d.add(rounded_rect(6, 10, 288, 68, 34, fill="#8f5a35", stroke=None, extra='opacity="0.3"'),
          rounded_rect(6, 6, 288, 68, 34, fill=fill, stroke="#b98565", sw=5),
          circle(40, 40, 28, fill="#f6e2c2", stroke="#e2c49a", sw=3))
    return d.text()


# The kitchen's price sits on a dark pill: it turns red when coins are short and is white otherwise,
# and both must read clearly on it.
def price_label_bg():
    d = Doc(300, 84)
    fill = d.lin([(0, "#5b3520"), (1, "#3b2112")])
    d.add(rounded_rect(6, 10, 288, 68, 34, fill="#2a160a", stroke=None, extra='opacity="0.35"'),
          rounded_rect(6, 6, 288, 68, 34, fill=fill, stroke="#2a160a", sw=5),
          circle(40, 40, 28, fill="#6e4328", stroke="#24130a", sw=3))
    return d.text()


def level_badge():
    d = Doc(132, 132)
    rosette = scallop_ellipse(66, 66, 58, 58, 12, 0.07)
    fill = d.rad([(0, "#c6ecff"), (1, "#6cbcf0")], 0.4, 0.35, 0.7)
    d.add(path(rosette, fill="#3d86b8", stroke=None, extra='transform="translate(0 4)"'),
          path(rosette, fill=fill, sw=5),
          circle(66, 66, 40, fill="#fffaf0", stroke="#3d86b8", sw=4),
          shine(46, 40, 10, 5, -35, 0.7))
    return d.text()


def splash_bg():
    w, h = 1080, 1920
    d = Doc(w, h)
    bg = d.lin([(0, "#ffd9c7"), (0.55, "#fff0dc"), (1, "#ffe2b8")])
    out = [f'<rect width="{w}" height="{h}" fill="{bg}"/>']
    rnd = random.Random(3)
    for i in range(46):
        x, y = rnd.randint(0, w), rnd.randint(0, h)
        kind = i % 4
        col = ["#ffffff", "#ffc7d4", "#fff3b0", "#c9ecdf"][i % 4]
        if kind == 0:
            out.append(circle(x, y, rnd.randint(10, 22), fill=col, stroke=None, extra='opacity="0.55"'))
        elif kind == 1:
            out.append(circle(x, y, 26, fill="none", stroke=col, sw=14, extra='opacity="0.55"'))
        elif kind == 2:
            out.append(path(star_path(x, y, 22, 10, round_k=0.6), fill=col, stroke=None, extra='opacity="0.6"'))
        else:
            out.append(path(heart_path(x, y, 16), fill=col, stroke=None, extra='opacity="0.6"'))
    # a soft scalloped band at the bottom like a cake plate
    out.append(path(scallop_ellipse(540, 1980, 760, 260, 18, 0.04), fill="#f7b9a3", stroke=None, extra='opacity="0.6"'))
    d.add(*out)
    return d.text()


def splash_logo():
    w, h = 860, 440
    d = Doc(w, h)
    donut = art_food.donut(d)
    slice_ = art_food.cake_slice(d)
    cup = art_food.cupcake(d)
    d.add(ellipse(430, 262, 250, 16, fill=OUTLINE, stroke=None, extra='opacity="0.12"'),
          f'<g transform="translate(260 178) scale(1.25) rotate(-12) translate(-80 -84)">{donut["food"]}</g>',
          f'<g transform="translate(604 180) scale(1.25) rotate(8) translate(-80 -84)">{slice_["plate"]}{slice_["food"]}</g>',
          f'<g transform="translate(430 150) scale(1.65) translate(-80 -84)">{cup["food"]}</g>')
    for x, y, r in ((300, 40, 16), (590, 50, 14), (740, 110, 10), (130, 110, 10)):
        d.add(sparkle(x, y, r, sw=3))
    d.add(label(w / 2 + 4, 396, "Snackboard", 118, fill="#f0849c", stroke="#f0849c", sw=26),
          label(w / 2, 388, "Snackboard", 118, fill="#fffaf0", stroke=OUTLINE, sw=18))
    return d.text()


def icon():
    d = Doc(256, 256)
    bg = d.lin([(0, "#ffc9b3"), (1, "#ff9f8a")])
    cup = art_food.cupcake(d)
    d.add(rounded_rect(8, 8, 240, 240, 56, fill=bg, stroke="#e07a68", sw=6),
          path(scallop_ellipse(128, 250, 150, 60, 10, 0.06), fill="#fff0dc", stroke=None, extra='opacity="0.7"'),
          f'<g transform="translate(128 134) scale(1.45) translate(-80 -86)">{cup["food"]}</g>',
          sparkle(46, 56, 14, sw=3), sparkle(210, 70, 10, sw=2.5))
    return d.text()


def merge_glow():
    # A warm ring that fades outwards: the piece under the held one would merge with it.
    d = Doc(220, 220)
    halo = d.rad([(0.62, "#ffd85a00"), (0.80, "#ffc93cc0"), (1, "#ffb40000")])
    d.add(rounded_rect(4, 4, 212, 212, 44, fill=halo, stroke=None),
          rounded_rect(20, 20, 180, 180, 32, fill="none", stroke="#ffd24a", sw=9),
          rounded_rect(20, 20, 180, 180, 32, fill="none", stroke="#fff6c8", sw=3))
    return d.text()


def drop_mark():
    # Where the held piece would go by a swap or a move: a mint tint inside a white ring with dark
    # dashes on it, so it reads on the cream cells and on the pieces alike.
    d = Doc(220, 220)
    d.add(rounded_rect(22, 22, 176, 176, 32, fill="#7fd0aa55", stroke="#ffffff", sw=14),
          rounded_rect(22, 22, 176, 176, 32, fill="none", stroke="#6e4429", sw=7,
                       extra='stroke-dasharray="20 12"'))
    return d.text()


def piece_shadow():
    # A soft shadow under a lifted piece.
    d = Doc(200, 120)
    soft = d.rad([(0, "#5a3a1eb0"), (0.55, "#5a3a1e60"), (1, "#5a3a1e00")])
    d.add(ellipse(100, 60, 96, 56, fill=soft, stroke=None))
    return d.text()


def sale_glow():
    # A fresh green halo round a locked cell the player can buy now (the price turns green too).
    d = Doc(250, 250)
    halo = d.rad([(0.5, "#7de08a00"), (0.74, "#4fcf6ef0"), (1, "#5fd27a00")])
    d.add(rounded_rect(4, 4, 242, 242, 52, fill=halo, stroke=None),
          rounded_rect(24, 24, 202, 202, 34, fill="#b8f5c048", stroke="#3fbf60", sw=12),
          rounded_rect(24, 24, 202, 202, 34, fill="none", stroke="#eaffe8", sw=4))
    for x, y, r in ((34, 40, 14), (214, 56, 10), (206, 212, 13), (46, 204, 9)):
        d.add(sparkle(x, y, r, fill="#ffffff", stroke="#62d47c", sw=2.5))
    return d.text()


def merge_sparkle():
    # The twinkle over a merged piece: a starburst of soft rays and a few sparkles.
    d = Doc(240, 240)
    core = d.rad([(0, "#fffbe0"), (0.35, "#ffe27acc"), (1, "#ffd24a00")])
    d.add(circle(120, 120, 74, fill=core, stroke=None))
    for k in range(8):
        a = math.radians(k * 45)
        long_ray = k % 2 == 0
        r0, r1 = 34, (112 if long_ray else 84)
        x0, y0 = 120 + r0 * math.cos(a), 120 + r0 * math.sin(a)
        x1, y1 = 120 + r1 * math.cos(a), 120 + r1 * math.sin(a)
        d.add(path(f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}", fill="none", stroke="#ffd24a", sw=10 if long_ray else 7,
                   extra='opacity="0.85"'),
              path(f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}", fill="none", stroke="#fffbe8", sw=4 if long_ray else 3,
                   ))
    for x, y, r in ((52, 58, 16), (190, 70, 12), (178, 188, 18), (62, 184, 11)):
        d.add(sparkle(x, y, r, sw=2.5))
    return d.text()


def speech_bubble(w=220, tail=110):
    # A small round bubble with a tail at the bottom: the game's one-word answers ("full", "chewing").
    d = Doc(w, 134)
    fill = d.lin([(0, "#ffffff"), (1, "#fff1dc")])
    body = (f"M40,8 L{w - 40},8 Q{w - 8},8 {w - 8},40 L{w - 8},68 Q{w - 8},100 {w - 40},100 L{tail + 16},100 "
            f"L{tail},126 L{tail - 16},100 L40,100 Q8,100 8,68 L8,40 Q8,8 40,8Z")
    d.add(path(body, fill="#8f5a35", stroke=None, extra='opacity="0.25" transform="translate(0 5)"'),
          path(body, fill=fill, stroke="#b98565", sw=5),
          shine(52, 28, 22, 7, -10, 0.8))
    return d.text()


def speech_bubble_side():
    # The same bubble with its tail on the right, for an answer spoken by a button beside it.
    d = Doc(236, 124)
    fill = d.lin([(0, "#ffffff"), (1, "#fff1dc")])
    body = ("M40,8 L168,8 Q200,8 200,40 L200,46 L228,60 L200,74 L200,76 Q200,108 168,108 L40,108 "
            "Q8,108 8,76 L8,40 Q8,8 40,8Z")
    d.add(path(body, fill="#8f5a35", stroke=None, extra='opacity="0.25" transform="translate(0 5)"'),
          path(body, fill=fill, stroke="#b98565", sw=5),
          shine(52, 28, 22, 7, -10, 0.8))
    return d.text()


def levelup_banner():
    # The level-up card: a cream card under a coral ribbon with folded ends, gold sparkles about it.
    w, h = 880, 300
    d = Doc(w, h)
    card = d.lin([(0, "#fffaf0"), (1, "#f6e4c8")])
    ribbon = d.lin([(0, "#ff8a6e"), (1, "#e85a4a")])
    d.add(rounded_rect(70, 70, 740, 218, 40, fill="#8f5a35", stroke=None, extra='opacity="0.25"'),
          rounded_rect(70, 62, 740, 218, 40, fill=card, stroke="#b98565", sw=6))
    # folded ribbon ends behind the band
    for sgn in (-1, 1):
        x0 = w / 2 + sgn * 330
        x1 = w / 2 + sgn * 420
        d.add(path(f"M{f(x0)},{f(40)} L{f(x1)},{f(40)} L{f(x1 - sgn * 34)},{f(86)} L{f(x1)},{f(132)} "
                   f"L{f(x0)},{f(132)}Z", fill="#c94a3c", stroke=OUTLINE, sw=4.5))
    d.add(path(f"M{f(w / 2 - 350)},{f(20)} L{f(w / 2 + 350)},{f(20)} L{f(w / 2 + 350)},{f(118)} "
               f"Q{f(w / 2)},{f(138)} {f(w / 2 - 350)},{f(118)}Z", fill=ribbon, stroke=OUTLINE, sw=5),
          path(f"M{f(w / 2 - 330)},{f(34)} L{f(w / 2 + 330)},{f(34)}", fill="none", stroke="#ffc2b0", sw=5,
               extra='opacity="0.8"'))
    for x, y, r in ((40, 180, 18), (846, 200, 16), (120, 270, 12), (770, 276, 12), (440, 8, 0)):
        if r:
            d.add(sparkle(x, y, r, sw=3))
    return d.text()


def board_svgs():
    return {"cell_open": cell_open(), "cell_locked": cell_locked(), "lock": lock(), "background": background(),
            "recycle_bin": recycle_bin(), "recycle_bin_open": recycle_bin(True), "purchase_button": purchase_button(),
            "purchase_fill": purchase_fill(), "merge_glow": merge_glow(), "drop_mark": drop_mark(),
            "piece_shadow": piece_shadow(), "sale_glow": sale_glow(), "merge_sparkle": merge_sparkle()}


def ui_svgs():
    return {"coin": coin(), "exp_star": exp_star(), "request_bubble": request_bubble(),
            **{f"request_bubble_{n}": request_bubble(n) for n in range(1, 5)}, "request_badge": request_badge(),
            "patience_ring": patience_ring(), "patience_dot": patience_dot(), "request_slot": request_slot(),
            "tick": tick(), "full_level": full_level(), "request_mark": request_mark(),
            "tutorial_hand": tutorial_hand(), "tutorial_ghost": tutorial_ghost(), "settings_gear": settings_gear(),
            "settings_panel": settings_panel(), "toggle_on": toggle(True), "toggle_off": toggle(False),
            "button": button(), "close_button": close_button(), "splash_bg": splash_bg(), "splash_logo": splash_logo(),
            "progress_bg": progress_bg(), "progress_fill": progress_fill(), "top_bar": top_bar(),
            "coin_label_bg": coin_label_bg(), "price_label_bg": price_label_bg(), "level_badge": level_badge(), "icon": icon(),
            "speech_bubble": speech_bubble(), "speech_bubble_side": speech_bubble_side(),
            # wide enough for a longer language, its tail towards the guest on its right
            "speech_bubble_wide": speech_bubble(300, 210),
            "levelup_banner": levelup_banner()}
