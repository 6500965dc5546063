#!/usr/bin/env python3
"""Checks the compile-only framework stubs against the platform's public API listing.

Usage: check_stubs.py CLASSES_DIR CURRENT_TXT

CLASSES_DIR holds the compiled stubs; CURRENT_TXT is api/current.txt of the framework's source,
the listing the SDK's own stubs are made from. Every class, constructor, method and constant a
stub declares (public or protected) must appear there with the same modifiers, types and
values, in the class itself or one it extends. Prints one line per mismatch; exit status 1 if any.
"""
import pathlib
import re
import subprocess
import sys

ANNOTATION = re.compile(r"@[\w.]+(\([^()]*\))?\s*")


def erase_generics(text):
    while True:
        erased = re.sub(r"<[^<>]*>", "", text)
        if erased == text:
            return erased
        text = erased


def normal(text):
    """One spelling for a declaration of either listing."""
    text = ANNOTATION.sub("", text)
    text = text.split(" //")[0]
    text = erase_generics(text)
    text = re.sub(r"\bjava\.lang\.(?=[A-Z])", "", text)
    text = re.sub(r"\s*,\s*", ", ", text)
    return re.sub(r"\s+", " ", text).strip().rstrip(";{").strip()


def read_api(path):
    """Class name -> (header, set of members, superclass or None)."""
    classes = {}
    package = None
    current = None
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        match = re.match(r"^package (\S+) \{", line)
        if match:
            package = match.group(1)
            continue
        match = re.match(r"^  (\S.*?\b(class|interface) (\S+).*)$", line)
        if match and package:
            header = normal(match.group(1))
            extends = re.search(r"\bextends (\S+)", header)
            current = f"{package}.{match.group(3)}"
            classes[current] = (re.sub(r" implements .*$", "", header), set(),
                                extends.group(1) if extends and match.group(2) == "class" else None)
            continue
        if current and line.startswith("    ") and not line.startswith("     "):
            classes[current][1].add(normal(line))
    return classes


def stub_declarations(classes_dir):
    """Class name -> (header, [members]) as javap shows the compiled stubs."""
    files = sorted(str(p) for p in pathlib.Path(classes_dir).rglob("*.class") if "$" not in p.name)
    if not files:
        sys.exit(f"check_stubs: no classes under {classes_dir}")
    out = subprocess.run(["javap", "-protected", "-constants", *files], check=True,
                         capture_output=True, text=True).stdout
    stubs = {}
    current = None
    for line in out.splitlines():
        if line.startswith("Compiled from"):
            continue
        match = re.match(r"^(\S.*?\b(class|interface) ([\w.]+).*)\{$", line)
        if match:
            name = match.group(3)
            simple = name.rsplit(".", 1)[1]
            header = normal(match.group(1)).replace(f" {name}", f" {simple}", 1)
            kind = match.group(2)
            stubs[name] = (re.sub(r" implements .*$", "", header), [])
            current = (name, simple, kind)
            continue
        if current and line.startswith("  "):
            name, simple, kind = current
            text = normal(line)
            if kind == "interface":
                text = text.replace(" abstract ", " ")
            if re.search(rf"\b{re.escape(name)}\(", text):
                stubs[name][1].append("ctor " + text.replace(f"{name}(", f"{simple}(", 1))
            elif "(" in text:
                stubs[name][1].append("method " + text)
            else:
                stubs[name][1].append("field " + text)
    return stubs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    api = read_api(sys.argv[2])
    stubs = stub_declarations(sys.argv[1])
    faults = []
    checked = 0
    for name, (header, members) in sorted(stubs.items()):
        if name not in api:
            faults.append(f"{name}: not a public class of the platform")
            continue
        if header != api[name][0]:
            faults.append(f"{name}: stub says '{header}', the platform '{api[name][0]}'")
        for member in members:
            checked += 1
            owner = name
            while owner and member not in api.get(owner, ("", set(), None))[1]:
                owner = api.get(owner, ("", set(), None))[2]
            if not owner:
                faults.append(f"{name}: '{member}' is not in the platform's API")
    for fault in faults:
        print(f"check_stubs: {fault}")
    print(f"check_stubs: {len(stubs)} classes, {checked} members, {len(faults)} mismatches")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
