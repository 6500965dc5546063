# Real-name panel art: the card, input boxes, notice cards, the waiting ring, the dim veil and the minors' banner.
import math

from svgkit import OUTLINE, Doc, circle, path, rounded_rect, shine

CARD_EDGE = "#8f5a35"


def verify_panel():
    w, h = 900, 1050
    d = Doc(w, h)
    fill = d.lin([(0, "#fffaf0"), (1, "#f8e8cf")])
    d.add(rounded_rect(16, 30, w - 32, h - 40, 60, fill=CARD_EDGE, stroke=None, extra='opacity="0.3"'),
          rounded_rect(16, 20, w - 32, h - 40, 60, fill="#d9a673", stroke=CARD_EDGE, sw=6),
          rounded_rect(36, 40, w - 72, h - 80, 44, fill=fill, stroke="#c99a6c", sw=4))
    # the ribbon the title sits on
    rib = d.lin([(0, "#ffb3c2"), (1, "#f0849c")])
    d.add(path(f"M150,44 L{w - 150},44 L{w - 116},88 L{w - 150},132 L150,132 L116,88Z", fill=rib, sw=5),
          path(f"M180,58 L{w - 180},58", fill="none", stroke="#ffffff", sw=3,
               extra='opacity="0.6" stroke-dasharray="10 8"'))
    # a small shield with a tick, for trust
    d.add(path("M450,168 L506,188 L506,232 C506,268 480,290 450,302 C420,290 394,268 394,232 L394,188Z",
               fill="#8fd6b4", sw=5),
          path("M424,236 L444,256 L478,218", fill="none", stroke="#ffffff", sw=10),
          shine(420, 200, 10, 5, -30, 0.6))
    return d.text()


def input_box():
    w, h = 760, 112
    d = Doc(w, h)
    d.add(rounded_rect(4, 8, w - 8, h - 10, 34, fill="#ecd3ae", stroke=None),
          rounded_rect(4, 4, w - 8, h - 10, 34, fill="#ffffff", stroke="#c99a6c", sw=4),
          rounded_rect(18, 14, w - 36, 12, 6, fill="#f3e4cc", stroke=None, extra='opacity="0.8"'))
    return d.text()


def notice_card():
    w, h = 780, 540
    d = Doc(w, h)
    fill = d.lin([(0, "#fffdf7"), (1, "#fbeedb")])
    d.add(rounded_rect(12, 24, w - 24, h - 32, 48, fill=CARD_EDGE, stroke=None, extra='opacity="0.3"'),
          rounded_rect(12, 14, w - 24, h - 32, 48, fill=fill, stroke=CARD_EDGE, sw=6),
          rounded_rect(40, 40, w - 80, 10, 5, fill="#f0d9b5", stroke=None))
    return d.text()


def loading_ring():
    s = 160
    d = Doc(s, s)
    dots = []
    for k in range(8):
        a = math.radians(k * 45 - 90)
        r = 10 + k * 1.6
        op = 0.25 + 0.75 * k / 7
        dots.append(circle(80 + 56 * math.cos(a), 80 + 56 * math.sin(a), r, fill="#f2843f", sw=3,
                           extra=f'opacity="{op:.2f}"'))
    d.add(*dots)
    return d.text()


# The veils are drawn at their own size: the software renderer loses the blend of a tiny picture
# stretched over the whole screen.
def veil(opacity, w, h, r=0):
    d = Doc(w, h)
    d.add(f'<rect x="0" y="0" width="{w}" height="{h}" rx="{r}" fill="#3a2416" fill-opacity="{opacity}"/>')
    return d.text()


def button_mint():
    w, h = 360, 120
    d = Doc(w, h)
    fill = d.lin([(0, "#a6e8c8"), (1, "#5fbf95")])
    d.add(rounded_rect(6, 14, w - 12, h - 20, 44, fill="#3f8f6a", stroke=None),
          rounded_rect(6, 6, w - 12, h - 20, 44, fill=fill, sw=5),
          rounded_rect(28, 16, w - 56, 22, 11, fill="#ffffff", stroke=None, extra='opacity="0.35"'))
    return d.text()


def warning_banner():
    w, h = 980, 330
    d = Doc(w, h)
    fill = d.lin([(0, "#fff6e0"), (1, "#ffe6b8")])
    d.add(rounded_rect(10, 20, w - 20, h - 28, 44, fill=CARD_EDGE, stroke=None, extra='opacity="0.3"'),
          rounded_rect(10, 10, w - 20, h - 28, 44, fill=fill, stroke="#d08a3c", sw=6))
    # an alarm clock on the left
    d.add(circle(118, 160, 70, fill="#ffd56b", sw=6), circle(118, 160, 50, fill="#fffaf0", sw=4),
          path("M118,160 L118,124 M118,160 L144,172", fill="none", stroke=OUTLINE, sw=8),
          path("M62,100 L86,80 M174,100 L150,80", fill="none", stroke=OUTLINE, sw=12),
          shine(92, 124, 12, 6, -30, 0.6))
    return d.text()


def verify_svgs():
    return {"verify_panel": verify_panel(), "input_box": input_box(), "notice_card": notice_card(),
            "loading_ring": loading_ring(), "verify_dim": veil(0.55, 1080, 1920), "verify_veil": veil(0.42, 862, 1005, 34), "button_mint": button_mint(),
            "warning_banner": warning_banner()}
