#!/usr/bin/env python3
# Writes one skeletal rig per guest (bones, draw order, animations, sound events) to assets/rigs/<name>.json.
import json
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from guest_layout import (ACCESSORY, ALL, ARM_OFFSET, BODY, FX, FX_HIDDEN, HEAD, HIP, LEG_OFFSET, PPU, SHOULDER,
                          SHOULDER_REST, SPECIAL, SPECIES)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "rigs")

# The names the game looks up; the chew and reaction lists are indexed by the food's chew type and list.
CHEW = ["chi_zhishui", "chi_ruan", "chi_cui", "chi_mian", "chi_xi"]
REACT = ["fankui_xihuan", "fankui_yanwu", "fankui_xinla", "fankui_bingleng", "fankui_dage"]
ANIMATIONS = (["ruchang", "daiji", "daiji2", "daiji3", "ele1", "tuiyan", "buchi"] + CHEW + REACT
              + ["jiaohu", "daiji_teshu", "chuchang", "chuchang_teshu"])
# Every event name is also a sound clip name (assets/sounds/<name>.ogg).
SOUND_EVENTS = ["squish", "chew", "crunch", "munch", "slurp", "swallow", "yum", "yuck", "spicy", "icy", "burp",
                "refuse", "hungry", "huff", "hello"]

SHOW = 1.0 / FX_HIDDEN  # scale that turns a hidden effect bone into its full size


def r3(v):
    return round(v, 4)


def bone(name, parent, x, y, rot=0.0, sx=1.0, sy=1.0, sprite="", order=0):
    return {"name": name, "parent": parent, "x": r3(x), "y": r3(y), "rotation": r3(rot), "scaleX": r3(sx),
            "scaleY": r3(sy), "sprite": sprite, "order": order}


def skeleton(name):
    s = SPECIES[name]
    p = f"guest_{name}_"
    bones = [bone("root", "", 0, 0), bone("base", "root", 0, 0)]
    for side, sgn in (("l", -1), ("r", 1)):
        bones.append(bone("hip_" + side, "base", sgn * HIP[0], HIP[1]))
        bones.append(bone("leg_" + side, "hip_" + side, LEG_OFFSET[0], LEG_OFFSET[1], sprite=p + "leg_" + side, order=1))
    bones.append(bone("body", "base", BODY[0], BODY[1], sprite=p + "body", order=2))
    for side, sgn in (("l", -1), ("r", 1)):
        bones.append(bone("shoulder_" + side, "body", sgn * SHOULDER[0], SHOULDER[1], rot=sgn * SHOULDER_REST))
        bones.append(bone("arm_" + side, "shoulder_" + side, ARM_OFFSET[0], ARM_OFFSET[1], sprite=p + "arm_" + side,
                          order=5))
    bones.append(bone("head", "body", HEAD[0], HEAD[1], sprite=p + "head", order=4))
    if s["ear"]:
        _, (ex, ey), off, tilt, _, _ = s["ear"]
        for side, sgn in (("l", -1), ("r", 1)):
            bones.append(bone("earbase_" + side, "head", sgn * ex, ey, rot=-sgn * tilt))
            bones.append(bone("ear_" + side, "earbase_" + side, 0, off, sprite=p + "ear_" + side, order=3))
    for side, sgn in (("l", -1), ("r", 1)):
        bones.append(bone("eye_" + side, "head", sgn * s["eyes"][0], s["eyes"][1], sprite=p + "eye_" + side, order=6))
    bones.append(bone("mouth", "head", 0, s["mouth"], sprite=p + "mouth", order=6))
    if name in ACCESSORY:
        acc, (ax, ay), _ = ACCESSORY[name]
        bones.append(bone(acc, "head", ax, ay, sprite=p + acc, order=7))
    for fx, (sprite, (fx_x, fx_y)) in FX.items():
        bones.append(bone(fx, "head", fx_x, fx_y, sx=FX_HIDDEN, sy=FX_HIDDEN, sprite=sprite, order=8))
    return bones


class Anim:
    """Collects keys for one animation; keys on bones the guest lacks (ears, say) are dropped."""

    def __init__(self, duration, bones):
        self.duration = duration
        self.names = {b["name"] for b in bones}
        self.tracks = {}
        self.events = []

    def _track(self, bone_name, kind):
        return self.tracks.setdefault(bone_name, {}).setdefault(kind, [])

    def rot(self, bone_name, keys, curve=None):
        if bone_name not in self.names:
            return self
        track = self._track(bone_name, "rotate")
        for t, v in keys:
            k = {"time": r3(t), "value": r3(v)}
            if curve:
                k["curve"] = curve
            track.append(k)
        return self

    def move(self, bone_name, keys, curve=None):
        return self._xy_keys(bone_name, "translate", keys, curve)

    def scale(self, bone_name, keys, curve=None):
        return self._xy_keys(bone_name, "scale", keys, curve)

    def _xy_keys(self, bone_name, kind, keys, curve):
        if bone_name not in self.names:
            return self
        track = self._track(bone_name, kind)
        for t, x, y in keys:
            k = {"time": r3(t), "x": r3(x), "y": r3(y)}
            if curve:
                k["curve"] = curve
            track.append(k)
        return self

    def pair(self, kind, base, keys_l, mirror=True):
        """Same keys on the _l and _r bone; rotations mirror so both sides move outward or inward together."""
        getattr(self, kind)(base + "_l", keys_l)
        if kind == "rot" and mirror:
            self.rot(base + "_r", [(t, -v) for t, v in keys_l])
        elif kind == "move" and mirror:
            self.move(base + "_r", [(t, -x, y) for t, x, y in keys_l])
        else:
            getattr(self, kind)(base + "_r", keys_l)
        return self

    def fx(self, bone_name, t_on, t_off, rise=(0.0, 0.0), pulse=False):
        """Pop an effect in at t_on, let it drift by `rise`, and tuck it away by t_off."""
        keys = [(0, 1, 1), (max(t_on - 0.01, 0), 1, 1), (t_on + 0.1, SHOW * 1.25, SHOW * 1.25), (t_on + 0.2, SHOW, SHOW)]
        if pulse:
            t = t_on + 0.2
            while t + 0.3 < t_off - 0.15:
                keys += [(t + 0.15, SHOW * 1.15, SHOW * 1.15), (t + 0.3, SHOW, SHOW)]
                t += 0.3
        keys += [(t_off - 0.15, SHOW, SHOW), (t_off, 1, 1)]
        if t_off < self.duration:
            keys.append((self.duration, 1, 1))
        moves = [(0, 0, 0), (t_on, 0, 0), (t_off, rise[0], rise[1])]
        if t_off + 0.01 <= self.duration:
            moves.append((t_off + 0.01, 0, 0))
        if t_off + 0.01 < self.duration:
            moves.append((self.duration, 0, 0))
        self.scale(bone_name, _once_per_time(keys))
        self.move(bone_name, _once_per_time(moves))
        return self

    def event(self, t, name):
        assert name in SOUND_EVENTS, name
        assert 0 <= t < self.duration, (name, t)
        self.events.append({"time": r3(t), "name": name})
        return self

    def json(self):
        for bone_name, bone_tracks in self.tracks.items():
            for kind, keys in bone_tracks.items():
                keys.sort(key=lambda k: k["time"])
                times = [k["time"] for k in keys]
                assert 0 <= times[0] and times[-1] <= self.duration + 1e-9, (bone_name, kind)
                assert len(set(times)) == len(times), (bone_name, kind, "keyed twice at one time")
        return {"duration": self.duration, "bones": self.tracks, "events": sorted(self.events, key=lambda e: e["time"])}


def _once_per_time(keys):
    """Drop a key that repeats the time of the one before it (effects that start at 0 produce those)."""
    out = []
    for k in keys:
        if not out or abs(k[0] - out[-1][0]) > 1e-9:
            out.append(k)
    return out


def osc(t0, t1, step, a, b):
    """Keys alternating a, b every step from t0 to t1."""
    keys = []
    t = t0
    i = 0
    while t <= t1 + 1e-9:
        keys.append((t, a if i % 2 == 0 else b))
        t += step
        i += 1
    return keys


def walk(bones, duration, bob, arm, mood):
    """A bobbing waddle; mood "happy" smiles, "sulky" hangs its head and arms."""
    a = Anim(duration, bones)
    q = duration / 4
    sulky = mood == "sulky"
    droop = 8 if sulky else 0  # arms closer to the body
    ear_down = -14 if sulky else 0
    a.move("base", [(0, 0, 0), (q, 0, bob), (2 * q, 0, 0), (3 * q, 0, bob), (duration, 0, 0)])
    a.move("hip_l", [(0, 0, 0), (q, 0, 0.08), (2 * q, 0, 0), (duration, 0, 0)])
    a.move("hip_r", [(0, 0, 0), (2 * q, 0, 0), (3 * q, 0, 0.08), (duration, 0, 0)])
    a.rot("hip_l", [(0, 0), (q, -7), (2 * q, 0), (duration, 0)])
    a.rot("hip_r", [(0, 0), (2 * q, 0), (3 * q, 7), (duration, 0)])
    a.rot("body", [(0, 3), (2 * q, -3), (duration, 3)])
    if sulky:
        a.rot("head", [(0, -8), (2 * q, -4), (duration, -8)])
        a.move("head", [(0, 0, -0.07), (duration, 0, -0.07)])
    else:
        a.rot("head", [(0, -2.5), (2 * q, 2.5), (duration, -2.5)])
    a.rot("shoulder_l", [(0, arm + droop), (2 * q, -arm + droop), (duration, arm + droop)])
    a.rot("shoulder_r", [(0, arm - droop), (2 * q, -arm - droop), (duration, arm - droop)])
    flop = [(0, 0), (q, 5), (2 * q, 0), (3 * q, -5), (duration, 0)]
    a.rot("earbase_l", [(t, v - ear_down) for t, v in flop])
    a.rot("earbase_r", [(t, v + ear_down) for t, v in flop])
    if mood == "happy":
        a.pair("scale", "eye", [(0, 1, 0.6), (duration, 1, 0.6)], mirror=False)
        a.scale("mouth", [(0, 1.1, 1.15), (duration, 1.1, 1.15)])
    elif sulky:
        a.pair("scale", "eye", [(0, 1, 0.65), (duration, 1, 0.65)], mirror=False)
        a.scale("mouth", [(0, 0.8, 0.35), (duration, 0.8, 0.35)])
        a.fx("fx_anger", 0.0, duration, pulse=True)
    return a


def chew(bones, duration, bites, sound, open_y, nod, slurp=False, puff=False):
    a = Anim(duration, bones)
    mouth = [(0, 1, 1)]
    head = [(0, 0, 0)]
    eyes = [(0, 1, 1)]
    tilt = [(0, 0)]
    for i, tb in enumerate(bites):
        a.event(tb, sound)
        if slurp:
            mouth += [(tb - 0.1, 0.55, 0.85), (tb + 0.25, 0.5, 0.8), (tb + 0.35, 1, 0.6)]
            head += [(tb - 0.1, 0, -0.02), (tb + 0.25, 0, -0.05), (tb + 0.35, 0, 0)]
        else:
            mouth += [(tb - 0.1, 1.1, open_y), (tb, 1.1, 0.35), (tb + 0.1, 1, 0.75)]
            head += [(tb - 0.1, 0, 0.02 * nod), (tb, 0, -0.05 * nod), (tb + 0.12, 0, 0)]
        eyes += [(tb - 0.04, 1, 0.6), (tb + 0.14, 1, 1)]
        tilt += [(tb, 3.5 if i % 2 == 0 else -3.5)]
    mouth.append((duration, 1, 1))
    head.append((duration, 0, 0))
    eyes.append((duration, 1, 1))
    tilt.append((duration, 0))
    a.scale("mouth", mouth).move("head", head).rot("head", tilt)
    a.pair("scale", "eye", eyes, mirror=False)
    a.scale("body", [(0, 1, 1)] + [(tb, 1.02, 0.985) for tb in bites] + [(duration, 1, 1)])
    a.pair("rot", "shoulder", [(0, 0), (bites[0], -8), (bites[-1], -8), (duration, 0)])
    if puff:
        a.scale("head", [(0, 1, 1), (bites[0], 1.035, 0.985), (bites[-1], 1.035, 0.985), (duration, 1, 1)])
    return a


def build(name):
    bones = skeleton(name)
    hop = {"rabbit": 1.4, "frog": 1.5, "pig": 0.8, "owl": 0.9}.get(name, 1.0)
    anims = {}

    anims["ruchang"] = walk(bones, 0.8, 0.06 * hop, 12, "plain")
    anims["chuchang"] = walk(bones, 0.7, 0.09 * hop, 16, "happy")
    anims["chuchang_teshu"] = walk(bones, 1.0, 0.035, 6, "sulky")

    a = Anim(1.6, bones)  # breathing
    a.scale("body", [(0, 1, 1), (0.8, 1.015, 1.03), (1.6, 1, 1)])
    a.move("head", [(0, 0, 0), (0.8, 0, 0.03), (1.6, 0, 0)])
    a.pair("rot", "shoulder", [(0, 0), (0.8, -3), (1.6, 0)])
    a.pair("rot", "earbase", [(0, 0), (0.8, 3), (1.6, 0)])
    anims["daiji"] = a

    a = Anim(2.4, bones)  # looks around and blinks
    a.rot("head", [(0, 0), (0.5, 7), (1.1, 7), (1.5, -7), (2.1, -7), (2.4, 0)])
    a.pair("move", "eye", [(0, 0, 0), (0.5, -0.03, 0.01), (1.1, -0.03, 0.01), (1.5, 0.03, 0.01), (2.1, 0.03, 0.01),
                           (2.4, 0, 0)], mirror=False)
    a.pair("scale", "eye", [(0, 1, 1), (1.16, 1, 1), (1.22, 1, 0.1), (1.3, 1, 1), (2.4, 1, 1)], mirror=False)
    a.rot("earbase_r", [(0, 0), (1.8, 0), (1.88, -12), (1.96, 0), (2.04, -8), (2.12, 0), (2.4, 0)])
    a.scale("body", [(0, 1, 1), (1.2, 1.012, 1.025), (2.4, 1, 1)])
    anims["daiji2"] = a

    a = Anim(2.0, bones)  # happy sway, humming
    a.rot("body", [(0, 0), (0.5, 4), (1.0, 0), (1.5, -4), (2.0, 0)])
    a.rot("head", [(0, 0), (0.5, -6), (1.0, 0), (1.5, 6), (2.0, 0)])
    a.rot("shoulder_l", [(0, 0), (0.5, -10), (1.0, 0), (1.5, 6), (2.0, 0)])
    a.rot("shoulder_r", [(0, 0), (0.5, -6), (1.0, 0), (1.5, 10), (2.0, 0)])
    a.pair("scale", "eye", [(0, 1, 0.7), (2.0, 1, 0.7)], mirror=False)
    a.scale("mouth", [(0, 1.05, 1.1), (2.0, 1.05, 1.1)])
    a.fx("fx_note", 0.2, 1.8, rise=(-0.1, 0.3))
    anims["daiji3"] = a

    a = Anim(1.6, bones)  # hungry: rubs its tummy
    a.event(0.15, "hungry")
    a.pair("rot", "shoulder", [(0, 0), (0.2, 42), (0.5, 30), (0.8, 44), (1.1, 30), (1.35, 40), (1.6, 0)])
    a.rot("head", [(0, 0), (0.3, -6), (1.3, -6), (1.6, 0)])
    a.move("head", [(0, 0, 0), (0.3, 0, -0.04), (1.3, 0, -0.04), (1.6, 0, 0)])
    a.scale("mouth", [(0, 1, 1), (0.25, 0.8, 1.3), (1.3, 0.8, 1.3), (1.6, 1, 1)])
    a.pair("scale", "eye", [(0, 1, 1), (0.2, 1, 0.7), (1.3, 1, 0.7), (1.6, 1, 1)], mirror=False)
    a.fx("fx_sweat", 0.2, 1.45, rise=(0, -0.2))
    anims["ele1"] = a

    a = Anim(0.9, bones)  # swallow
    a.event(0.3, "swallow")
    a.move("head", [(0, 0, 0), (0.25, 0, 0.06), (0.45, 0, -0.03), (0.9, 0, 0)])
    a.rot("head", [(0, 0), (0.25, 4), (0.6, 0), (0.9, 0)])
    a.scale("body", [(0, 1, 1), (0.3, 0.98, 1.04), (0.5, 1.02, 0.98), (0.9, 1, 1)])
    a.scale("mouth", [(0, 1, 1), (0.2, 0.9, 0.3), (0.6, 0.9, 0.3), (0.9, 1, 1)])
    a.pair("scale", "eye", [(0, 1, 1), (0.22, 1, 0.15), (0.5, 1, 0.15), (0.62, 1, 1), (0.9, 1, 1)], mirror=False)
    anims["tuiyan"] = a

    a = Anim(1.2, bones)  # refuses: shakes its head with arms crossed
    a.event(0.08, "refuse")
    a.rot("head", [(0, 0), (0.15, 14), (0.35, -14), (0.55, 14), (0.75, -14), (0.95, 0), (1.2, 0)])
    a.pair("rot", "shoulder", [(0, 0), (0.15, 38), (1.0, 38), (1.2, 0)])
    a.scale("mouth", [(0, 1, 1), (0.1, 0.9, 0.35), (1.0, 0.9, 0.35), (1.2, 1, 1)])
    a.pair("scale", "eye", [(0, 1, 1), (0.1, 1, 0.55), (1.0, 1, 0.55), (1.2, 1, 1)], mirror=False)
    a.rot("body", [(0, 0), (0.15, -3), (1.0, -3), (1.2, 0)])
    a.pair("rot", "earbase", [(0, 0), (0.15, -10), (1.0, -10), (1.2, 0)])
    anims["buchi"] = a

    anims["chi_zhishui"] = chew(bones, 1.0, [0.25, 0.65], "squish", 1.5, 1.0)
    anims["chi_ruan"] = chew(bones, 0.9, [0.2, 0.45, 0.7], "chew", 1.25, 0.6)
    anims["chi_cui"] = chew(bones, 0.9, [0.18, 0.45, 0.72], "crunch", 1.6, 1.4)
    anims["chi_mian"] = chew(bones, 1.1, [0.3, 0.8], "munch", 1.8, 0.8, puff=True)
    anims["chi_xi"] = chew(bones, 1.2, [0.25, 0.75], "slurp", 1.0, 0.5, slurp=True)

    a = Anim(1.5, bones)  # liked it: cheers and hops
    a.event(0.1, "yum")
    h = 0.26 * hop
    a.move("base", [(0, 0, 0), (0.15, 0, h), (0.3, 0, 0), (0.45, 0, h * 0.6), (0.6, 0, 0), (1.5, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.3, 1.06, 0.94), (0.38, 1, 1), (0.6, 1.04, 0.96), (0.68, 1, 1), (1.5, 1, 1)])
    a.pair("rot", "shoulder", [(0, 0), (0.15, -125), (0.9, -125), (1.05, -105), (1.2, -125), (1.5, 0)])
    a.rot("head", [(0, 0), (0.6, 6), (0.8, -6), (1.0, 6), (1.2, 0), (1.5, 0)])
    a.pair("scale", "eye", [(0, 1, 1), (0.1, 1, 0.45), (1.3, 1, 0.45), (1.5, 1, 1)], mirror=False)
    a.scale("mouth", [(0, 1, 1), (0.1, 1.2, 1.35), (1.3, 1.2, 1.35), (1.5, 1, 1)])
    a.pair("rot", "earbase", [(0, 0), (0.15, 8), (0.3, -6), (0.45, 4), (0.6, 0), (1.5, 0)])
    a.fx("fx_heart", 0.12, 1.45, rise=(0.1, 0.35))
    anims["fankui_xihuan"] = a

    a = Anim(1.5, bones)  # disgusted
    a.event(0.1, "yuck")
    a.rot("body", [(0, 0), (0.15, -5), (1.3, -5), (1.5, 0)])
    a.rot("head", [(0, 0), (0.2, 10), (0.35, -10), (0.5, 10), (0.65, -10), (0.8, 0), (1.5, 0)])
    a.move("head", [(0, 0, 0), (0.15, -0.05, -0.05), (1.3, -0.05, -0.05), (1.5, 0, 0)])
    a.pair("rot", "shoulder", [(0, 0), (0.15, 72), (1.3, 72), (1.5, 0)])
    a.pair("scale", "eye", [(0, 1, 1), (0.15, 1.1, 0.25), (1.3, 1.1, 0.25), (1.5, 1, 1)], mirror=False)
    a.scale("mouth", [(0, 1, 1), (0.15, 1.3, 0.4), (1.3, 1.3, 0.4), (1.5, 1, 1)])
    a.move("base", [(0, 0, 0)] + [(t, x, 0) for t, x in osc(0.2, 1.2, 0.05, 0.02, -0.02)] + [(1.3, 0, 0), (1.5, 0, 0)])
    a.pair("rot", "earbase", [(0, 0), (0.15, -16), (1.3, -16), (1.5, 0)])
    a.fx("fx_squiggle", 0.15, 1.4, rise=(0, 0.12), pulse=True)
    anims["fankui_yanwu"] = a

    a = Anim(1.5, bones)  # spicy: steam, hops, fans its mouth
    a.event(0.08, "spicy")
    a.move("base", [(0, 0, 0)] + [(t, 0, v * hop) for t, v in osc(0.1, 1.3, 0.1, 0.0, 0.1)] + [(1.5, 0, 0)])
    a.scale("mouth", [(0, 1, 1)] + [(t, 1.4, v) for t, v in osc(0.1, 1.3, 0.1, 1.7, 1.3)] + [(1.5, 1, 1)])
    a.rot("shoulder_r", [(0, 0)] + osc(0.1, 1.3, 0.15, -152, -126) + [(1.5, 0)])
    a.rot("shoulder_l", [(0, 0), (0.1, -30), (1.3, -30), (1.5, 0)])
    a.rot("head", [(0, 0)] + osc(0.1, 1.3, 0.1, 4, -4) + [(1.5, 0)])
    a.pair("scale", "eye", [(0, 1, 1), (0.1, 1.2, 1.2), (1.3, 1.2, 1.2), (1.5, 1, 1)], mirror=False)
    a.fx("fx_steam_l", 0.1, 1.45, rise=(-0.15, 0.4))
    a.fx("fx_steam_r", 0.18, 1.45, rise=(0.15, 0.4))
    anims["fankui_xinla"] = a

    a = Anim(1.5, bones)  # icy: hugs itself and shivers, teeth chattering
    a.event(0.08, "icy")
    a.move("base", [(0, 0, 0)] + [(t, x, 0) for t, x in osc(0.1, 1.3, 0.05, 0.03, -0.03)] + [(1.4, 0, 0), (1.5, 0, 0)])
    a.pair("rot", "shoulder", [(0, 0), (0.15, 56), (1.3, 56), (1.5, 0)])
    a.move("head", [(0, 0, 0), (0.15, 0, -0.08), (1.3, 0, -0.08), (1.5, 0, 0)])
    a.rot("head", [(0, 0)] + osc(0.15, 1.3, 0.08, 3, -3) + [(1.5, 0)])
    a.pair("scale", "eye", [(0, 1, 1), (0.15, 1, 0.35), (1.3, 1, 0.35), (1.5, 1, 1)], mirror=False)
    a.scale("mouth", [(0, 1, 1)] + [(t, 1.3, v) for t, v in osc(0.15, 1.3, 0.1, 0.3, 0.6)] + [(1.5, 1, 1)])
    a.pair("rot", "earbase", [(0, 0), (0.15, -12), (1.3, -12), (1.5, 0)])
    a.fx("fx_snow", 0.1, 1.45, rise=(0, 0.15))
    a.rot("fx_snow", [(0, 0), (1.45, 90)])
    anims["fankui_bingleng"] = a

    a = Anim(1.5, bones)  # belch: puffs up, lets it out, pats its belly
    a.event(0.5, "burp")
    a.scale("body", [(0, 1, 1), (0.4, 1.1, 1.06), (0.55, 0.96, 0.98), (0.7, 1, 1), (1.5, 1, 1)])
    a.rot("head", [(0, 0), (0.4, -4), (0.55, 8), (0.9, 8), (1.2, 0), (1.5, 0)])
    a.move("head", [(0, 0, 0), (0.4, 0, -0.03), (0.55, 0, 0.06), (0.9, 0, 0.04), (1.2, 0, 0), (1.5, 0, 0)])
    a.scale("mouth", [(0, 1, 1), (0.4, 0.9, 0.4), (0.5, 1.5, 1.8), (0.85, 1.4, 1.6), (1.0, 1, 1), (1.5, 1, 1)])
    a.pair("scale", "eye", [(0, 1, 1), (0.45, 1, 0.3), (1.1, 1, 0.3), (1.3, 1, 1), (1.5, 1, 1)], mirror=False)
    a.rot("shoulder_r", [(0, 0), (0.9, -38), (1.02, -48), (1.14, -38), (1.26, -48), (1.5, 0)])
    a.rot("shoulder_l", [(0, 0), (0.5, -25), (1.2, -25), (1.5, 0)])
    a.fx("fx_bubble", 0.5, 1.45, rise=(0.25, 0.35))
    anims["fankui_dage"] = a

    a = Anim(1.4, bones)  # waves hello
    a.event(0.1, "hello")
    a.rot("shoulder_r", [(0, 0), (0.15, 140), (0.35, 115), (0.55, 140), (0.75, 115), (0.95, 140), (1.25, 0), (1.4, 0)])
    a.rot("head", [(0, 0), (0.2, -6), (1.1, -6), (1.4, 0)])
    a.move("base", [(0, 0, 0), (0.12, 0, 0.08 * hop), (0.24, 0, 0), (1.4, 0, 0)])
    a.pair("scale", "eye", [(0, 1, 1), (0.2, 1, 0.55), (1.1, 1, 0.55), (1.4, 1, 1)], mirror=False)
    a.scale("mouth", [(0, 1, 1), (0.2, 1.15, 1.3), (1.1, 1.15, 1.3), (1.4, 1, 1)])
    a.fx("fx_note", 0.15, 1.3, rise=(-0.1, 0.3))
    anims["jiaohu"] = a

    a = Anim(1.6, bones)  # impatient: arms crossed, foot tapping
    a.event(0.1, "huff")
    a.pair("rot", "shoulder", [(0, 0), (0.15, 46), (1.4, 46), (1.6, 0)])
    a.rot("hip_r", [(0, 0)] + osc(0.2, 1.4, 0.15, 12, 0) + [(1.6, 0)])
    a.move("hip_r", [(0, 0, 0)] + [(t, 0, v * 0.05 / 12) for t, v in osc(0.2, 1.4, 0.15, 12, 0)] + [(1.6, 0, 0)])
    a.rot("head", [(0, 0), (0.15, -8), (1.4, -8), (1.6, 0)])
    a.scale("mouth", [(0, 1, 1), (0.15, 0.8, 0.35), (1.4, 0.8, 0.35), (1.6, 1, 1)])
    a.pair("scale", "eye", [(0, 1, 1), (0.15, 1, 0.6), (1.4, 1, 0.6), (1.6, 1, 1)], mirror=False)
    a.scale("body", [(0, 1, 1), (0.1, 1.04, 0.97), (0.25, 1, 1), (1.6, 1, 1)])
    a.fx("fx_anger", 0.12, 1.5, pulse=True)
    anims["daiji_teshu"] = a

    assert sorted(anims) == sorted(ANIMATIONS), set(ANIMATIONS) ^ set(anims)
    return {"name": name, "pixelsPerUnit": PPU, "bones": bones,
            "animations": {k: anims[k].json() for k in ANIMATIONS}}


def dumps(rig):
    """One bone and one bone's tracks per line: small files that still diff well."""
    tight = dict(separators=(",", ":"))
    anims = []
    for name, anim in rig["animations"].items():
        tracks = ",\n".join(f'    {json.dumps(b)}: {json.dumps(t, **tight)}' for b, t in anim["bones"].items())
        anims.append(f'  {json.dumps(name)}: {{"duration": {anim["duration"]}, '
                     f'"events": {json.dumps(anim["events"], **tight)},\n   "bones": {{\n{tracks}}}}}')
    bones = ",\n".join("  " + json.dumps(b) for b in rig["bones"])
    text = (f'{{"name": {json.dumps(rig["name"])}, "pixelsPerUnit": {rig["pixelsPerUnit"]},\n "bones": [\n{bones}],\n'
            f' "animations": {{\n' + ",\n".join(anims) + "}}\n")
    assert json.loads(text) == rig
    return text


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in ALL:
        with open(os.path.join(OUT_DIR, name + ".json"), "w") as fh:
            fh.write(dumps(build(name)))
    print(f"rigs: {len(ALL)} written to {OUT_DIR} (special: {', '.join(SPECIAL)})")


if __name__ == "__main__":
    main()
