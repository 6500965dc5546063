#!/usr/bin/env python3
# Checks that the generated assets hold every name the game looks up, that rigs only use existing sprites and
# sounds, that idle and walk loops join up, and that the folders stay within their size budgets.
import json
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from guest_layout import ALL  # noqa: E402
from make_rigs import ANIMATIONS, SOUND_EVENTS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")
SOUNDS = os.path.join(ROOT, "assets", "sounds")
RIGS = os.path.join(ROOT, "assets", "rigs")

UI_SPRITES = ["cell_open", "cell_locked", "lock", "coin", "exp_star", "recycle_bin", "purchase_button",
              "purchase_fill", "request_bubble", "request_slot", "tick", "full_level", "request_mark", "tutorial_hand",
              "tutorial_ghost", "settings_gear", "settings_panel", "toggle_on", "toggle_off", "button", "close_button",
              "splash_bg", "splash_logo", "progress_bg", "progress_fill", "background", "top_bar", "coin_label_bg",
              "level_badge", "icon", "sale_glow", "merge_sparkle", "speech_bubble", "levelup_banner",
               "recycle_bin_open", "request_bubble_1", "request_bubble_2", "request_bubble_3",
               "request_bubble_4", "request_badge", "patience_ring", "patience_dot", "speech_bubble_side",
               "speech_bubble_wide"]
GAME_SOUNDS = ["ui_click", "food_get", "unlock", "food_down", "food_merge", "lajitong", "gold_win", "gold_get",
               "levelup", "nope", "bgm"]
LOOPS = ["ruchang", "chuchang", "chuchang_teshu", "daiji", "daiji2", "daiji3"]
SIZES = {"background": (1080, 1920), "splash_bg": (1080, 1920), "icon": (256, 256), "cell_open": (200, 200),
         "cell_locked": (200, 200), "food0_0": (160, 160)}


def png_size(name):
    with open(os.path.join(SPRITES, name + ".png"), "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(name + ".png is not a PNG")
    return struct.unpack(">II", head[16:24])


def folder_bytes(path):
    return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))


def main():
    errors = []
    sprites = {f[:-4] for f in os.listdir(SPRITES) if f.endswith(".png")}
    sounds = {f[:-4] for f in os.listdir(SOUNDS) if f.endswith(".ogg")}
    wanted = list(UI_SPRITES)
    for level in range(10):
        wanted.append(f"food0_{level}")
        wanted += [f"food0_{level}_{stage}" for stage in range(1, 6)]
    errors += [f"missing sprite {n}" for n in wanted if n not in sprites]
    for name, size in SIZES.items():
        if name in sprites and png_size(name) != size:
            errors.append(f"{name}.png is {png_size(name)}, expected {size}")
    errors += [f"missing sound {n}" for n in GAME_SOUNDS + SOUND_EVENTS if n not in sounds]

    for guest in ALL:
        path = os.path.join(RIGS, guest + ".json")
        rig = json.load(open(path))
        bones = {b["name"]: b for b in rig["bones"]}
        for need in ("root", "body", "head", "mouth"):
            if need not in bones:
                errors.append(f"{guest}: no bone {need}")
        for b in rig["bones"]:
            if b["parent"] and b["parent"] not in bones:
                errors.append(f"{guest}: bone {b['name']} has unknown parent {b['parent']}")
            if b["sprite"] and b["sprite"] not in sprites:
                errors.append(f"{guest}: bone {b['name']} uses missing sprite {b['sprite']}")
        for anim in ANIMATIONS:
            if anim not in rig["animations"]:
                errors.append(f"{guest}: no animation {anim}")
                continue
            a = rig["animations"][anim]
            for e in a["events"]:
                if e["name"] not in sounds:
                    errors.append(f"{guest}/{anim}: event {e['name']} has no sound")
                if not 0 <= e["time"] < a["duration"]:
                    errors.append(f"{guest}/{anim}: event {e['name']} outside the animation")
            if anim.startswith("chi_") and not a["events"]:
                errors.append(f"{guest}/{anim}: chewing without bite events")
            if anim.startswith("fankui_") and not a["events"]:
                errors.append(f"{guest}/{anim}: reaction without a sound event")
            for bone, tracks in a["bones"].items():
                if bone not in bones:
                    errors.append(f"{guest}/{anim}: keys for unknown bone {bone}")
                for kind, keys in tracks.items():
                    times = [k["time"] for k in keys]
                    if times != sorted(times) or times[-1] > a["duration"] + 1e-6:
                        errors.append(f"{guest}/{anim}/{bone}/{kind}: keys out of order or past the end")
                    if anim in LOOPS:
                        first = {k: v for k, v in keys[0].items() if k not in ("time", "curve")}
                        last = {k: v for k, v in keys[-1].items() if k not in ("time", "curve")}
                        if times[0] != 0 or abs(times[-1] - a["duration"]) > 1e-6 or first != last:
                            errors.append(f"{guest}/{anim}/{bone}/{kind}: loop does not close")

    png_mb = folder_bytes(SPRITES) / 1e6
    ogg_mb = folder_bytes(SOUNDS) / 1e6
    if png_mb >= 6:
        errors.append(f"sprites take {png_mb:.2f} MB (budget 6)")
    if ogg_mb >= 3:
        errors.append(f"sounds take {ogg_mb:.2f} MB (budget 3)")
    for e in errors:
        print("check_assets:", e)
    print(f"check_assets: {len(sprites)} sprites ({png_mb:.2f} MB), {len(sounds)} sounds ({ogg_mb:.2f} MB), "
          f"{len(ALL)} rigs; {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
