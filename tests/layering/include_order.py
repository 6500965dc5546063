#!/usr/bin/env python3
"""Holds every #include "folder/..." under a source tree to the order of its layers.

A folder may include its own headers and those of the folders below it, never one above or
beside it. The one allowed way up is listed in ALLOWED_UP. Prints each include against the order
as FILE:LINE and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Lowest first; folders on one line are peers and include neither each other nor anything above.
LAYERS = [
    ["engine"],
    ["util", "config", "platform/sdl", "platform/web", "platform/jni", "platform/android"],
    ["sdk"],
    ["verify"],
    ["pieces"],
    ["kitchen", "guests"],
    ["core"],
    ["scene"],
    ["script"],
    ["sim"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}

# The controller that pieces, the kitchen and the guests are initialised with (Init(_game)) and
# call back into.
ALLOWED_UP = {
    ("pieces", "core/game_root.h"),
    ("kitchen", "core/game_root.h"),
    ("guests", "core/game_root.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(relative):
    """The layer folder of a path relative to the tree's root, or None outside every layer."""
    parts = relative.split("/")
    if len(parts) >= 3 and parts[0] == "platform":
        name = "platform/" + parts[1]
    else:
        name = parts[0]
    return name if name in RANK else None


def problems(root):
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        here = folder_of(relative)
        if here is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            included = match.group(1)
            there = folder_of(included)
            if there is None or there == here or (here, included) in ALLOWED_UP:
                continue
            if RANK[there] >= RANK[here]:
                where = "beside" if RANK[there] == RANK[here] else "above"
                found.append(f"{relative}:{number}: {here} may not include {included} ({there} is {where} {here})")
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: include_order.py SOURCE_ROOT", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    if not root.is_dir():
        print(f"include_order: no folder {root}", file=sys.stderr)
        return 2
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"include_order: {len(found)} include(s) against the layer order")
        return 1
    print("include_order: every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
