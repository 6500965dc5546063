#!/usr/bin/env python3
"""Prints every character the game can show, for cutting the CJK font down to them.

That is printable ASCII, every other character in the packaged texts (layout, tables, settings)
and in the game's source (messages built in code), and GB2312's first level of hanzi, the common
characters a player types into the name field of the verification panel.
"""
import pathlib
import sys


def main(root: pathlib.Path) -> None:
    shown = {chr(c) for c in range(0x20, 0x7F)}
    patterns = [("assets", "*.json"), ("assets", "*.csv"), ("assets", "*.txt"), ("src", "*.cpp"), ("src", "*.h")]
    for folder, pattern in patterns:
        for path in sorted((root / folder).rglob(pattern)):
            text = path.read_text(encoding="utf-8", errors="ignore")
            shown.update(c for c in text if ord(c) >= 0xA0)
    for high in range(0xB0, 0xD8):
        for low in range(0xA1, 0xFF):
            try:
                shown.add(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass  # the gaps at the end of the level
    sys.stdout.write("".join(sorted(shown)))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "."))
