#!/usr/bin/env python3
# Poses a guest rig at given animation times and writes an SVG built from the sprite PNGs, to eyeball rigs.
# Usage: preview_rig.py RIG.json OUT.svg [ANIMATION [TIME ...]]   (no animation: the rest pose)
import base64
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")


def png_size(file_name):
    with open(file_name, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


def sample(keys, t, fields):
    """Value of a key track at time t: linear between keys unless the earlier key is stepped."""
    if t <= keys[0]["time"]:
        return [keys[0][k] for k in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve") == "stepped" or b["time"] == a["time"]:
                return [a[k] for k in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            return [a[k] + (b[k] - a[k]) * u for k in fields]
    return [keys[-1][k] for k in fields]


def mat_mul(m, n):
    a, b, c, d, e, f = m
    g, h, i, j, k, l = n
    return (a * g + c * h, b * g + d * h, a * i + c * j, b * i + d * j, a * k + c * l + e, b * k + d * l + f)


def local(b, tracks, t):
    x, y, rot, sx, sy = b["x"], b["y"], b["rotation"], b["scaleX"], b["scaleY"]
    if tracks:
        if "translate" in tracks:
            dx, dy = sample(tracks["translate"], t, ["x", "y"])
            x, y = x + dx, y + dy
        if "rotate" in tracks:
            rot += sample(tracks["rotate"], t, ["value"])[0]
        if "scale" in tracks:
            kx, ky = sample(tracks["scale"], t, ["x", "y"])
            sx, sy = sx * kx, sy * ky
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def pose(rig, anim, t):
    tracks = rig["animations"][anim]["bones"] if anim else {}
    world = {}
    for b in rig["bones"]:  # parents come before children in our rigs
        m = local(b, tracks.get(b["name"]), t)
        world[b["name"]] = mat_mul(world[b["parent"]], m) if b["parent"] else m
    return world


def frame_svg(rig, anim, t, ox, oy, cache):
    ppu = rig["pixelsPerUnit"]
    world = pose(rig, anim, t)
    out = []
    for b in sorted((b for b in rig["bones"] if b["sprite"]), key=lambda b: b["order"]):
        w, h = cache[b["sprite"]][1]
        a, bb, c, d, e, f = world[b["name"]]
        # world units, y up -> screen pixels, y down; the sprite spans +-w/2 around the bone in pixels.
        m = (a, -bb, -c, d, ox + e * ppu, oy - f * ppu)
        out.append(f'<image width="{w}" height="{h}" transform="matrix({" ".join(f"{v:.4f}" for v in m)}) '
                   f'translate({-w / 2} {-h / 2})" xlink:href="data:image/png;base64,{cache[b["sprite"]][0]}"/>')
    return "".join(out)


def main():
    rig = json.load(open(sys.argv[1]))
    out = sys.argv[2]
    anim = sys.argv[3] if len(sys.argv) > 3 else ""
    times = [float(v) for v in sys.argv[4:]] or [0.0]
    cache = {}
    for b in rig["bones"]:
        if b["sprite"] and b["sprite"] not in cache:
            fn = os.path.join(SPRITES, b["sprite"] + ".png")
            cache[b["sprite"]] = (base64.b64encode(open(fn, "rb").read()).decode(), png_size(fn))
    cell_w, cell_h = 360, 600
    frames = [frame_svg(rig, anim, t, cell_w * (i + 0.5), cell_h - 40, cache) for i, t in enumerate(times)]
    with open(out, "w") as fh:
        fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                 f'width="{cell_w * len(times)}" height="{cell_h}"><rect width="100%" height="100%" fill="#f6e7d2"/>'
                 f'<line x1="0" y1="{cell_h - 40}" x2="{cell_w * len(times)}" y2="{cell_h - 40}" stroke="#c9a27e"/>'
                 + "".join(frames) + "</svg>\n")


if __name__ == "__main__":
    main()
