#!/usr/bin/env python3
"""Rewrites each JSON line of stdin readably: a key per line, and a line per element of a list
of records, so a golden's diff shows the one cell or piece that changed. Other lines pass as they are."""
import json
import sys


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def pretty(value, depth=0):
    pad = "  " * (depth + 1)
    nested = isinstance(value, dict) and value and (depth == 0 or any(isinstance(v, (dict, list)) for v in value.values()))
    listed = isinstance(value, list) and value and any(isinstance(v, (dict, list)) for v in value)
    if depth >= 2 or not (nested or listed):
        return compact(value)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {pretty(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * depth + "}"
    items = [pad + pretty(v, depth + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + "  " * depth + "]"


for line in sys.stdin:
    text = line.rstrip("\n")
    try:
        value = json.loads(text)
    except ValueError:
        print(text)
        continue
    print(pretty(value) if isinstance(value, (dict, list)) else text)
