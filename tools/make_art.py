#!/usr/bin/env python3
# Writes every SVG source of the game's art under assets/art/{food,ui,board,guests,verify}; render_art.sh rasterises them.
import os
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_food  # noqa: E402
import art_guests  # noqa: E402
import art_ui  # noqa: E402
import art_verify  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "art")


def write_group(folder, svgs):
    out_dir = os.path.join(ART, folder)
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if old.endswith(".svg") and old[:-4] not in svgs:
            os.remove(os.path.join(out_dir, old))
    for name, text in svgs.items():
        with open(os.path.join(out_dir, name + ".svg"), "w") as fh:
            fh.write(text)
    return len(svgs)


def main():
    food = {}
    for level in range(10):
        food[f"food0_{level}"] = art_food.food_svg(level)
        for stage in range(1, 6):
            food[f"food0_{level}_{stage}"] = art_food.eaten_svg(level, stage)
    counts = {
        "food": write_group("food", food),
        "board": write_group("board", art_ui.board_svgs()),
        "ui": write_group("ui", art_ui.ui_svgs()),
        "guests": write_group("guests", art_guests.all_guest_svgs()),
        "verify": write_group("verify", art_verify.verify_svgs()),
    }
    names = [n for folder in ("food", "board", "ui", "guests", "verify") for n in os.listdir(os.path.join(ART, folder))]
    assert len(names) == len(set(names)), "sprite names must be unique across folders"
    print("art: " + ", ".join(f"{k} {v}" for k, v in counts.items()) + f" SVGs under {ART}")


if __name__ == "__main__":
    main()
