#!/usr/bin/env python3
"""Plays a long scripted session on the virtual clock and checks that memory stays flat.

Usage: soak_session.py SNACKBOARD_BINARY HOURS [DATA_DIR]

Every game minute the player buys from the kitchen, buys the next cell every third minute, merges
the highest equal pair on the board, and sells its lowest piece when the board is full and nothing
merges. It dumps the state every minute; each dump is checked (no two pieces on one cell, no piece on a
locked cell, no negative coins, experience or level). Resident memory is read once the run has
warmed up (a tenth of it, at least 20 game minutes, at most half) and at the end; the end may
exceed it by at most 10 % plus 16 MB.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CELLS = ["1,1", "1,2", "1,3", "2,0", "2,1", "2,2", "2,3"]


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def check(dump, minute):
    problems = []
    places = [(p[0], p[1]) for p in dump["pieces"]]
    if len(places) != len(set(places)):
        problems.append("two pieces on one cell")
    for row, col, *_ in dump["pieces"]:
        if dump["cells"][row * 4 + col]["isLocked"]:
            problems.append(f"a piece on the locked cell {row},{col}")
    for key in ("coin", "exp", "level"):
        if dump[key] < 0:
            problems.append(f"{key} is {dump[key]}")
    return [f"minute {minute}: {p}" for p in problems]


def greedy_move(dump, top_level):
    """The drag of the highest mergeable pair, else a sale of the lowest piece on a full board."""
    pieces = dump["pieces"]
    by_kind = {}
    for row, col, kind, level in pieces:
        by_kind.setdefault((kind, level), []).append(f"{row},{col}")
    pairs = [(level, cells) for (kind, level), cells in by_kind.items() if len(cells) >= 2 and level < top_level]
    if pairs:
        level, cells = max(pairs)
        return f"drag {cells[0]} {cells[1]}"
    open_cells = sum(1 for cell in dump["cells"] if not cell["isLocked"])
    if pieces and len(pieces) >= open_cells:
        row, col, _, _ = min(pieces, key=lambda p: p[3])
        return f"drag {row},{col} bin"
    return None


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, hours = sys.argv[1], float(sys.argv[2])
    own_data = len(sys.argv) <= 3
    data = tempfile.mkdtemp(prefix="snackboard-soak-") if own_data else sys.argv[3]
    minutes = max(10, int(hours * 60))
    env = dict(os.environ)
    # A small quarantine, so freed memory is handed back and growth shows as growth.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16:detect_leaks=1").lstrip(":")
    game = subprocess.Popen([binary, "--headless", "--script", "-", "--data-dir", data, "--seed", "7"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)

    def send(*lines):
        game.stdin.write("".join(line + "\n" for line in lines))
        game.stdin.flush()

    def dump():
        send("dump")
        line = game.stdout.readline()
        if not line:
            raise RuntimeError("the game ended early")
        return json.loads(line)

    problems = []
    started = time.monotonic()
    baseline = None
    try:
        send("set tutorial_show 1", "set merged_player_level 20", "set merged_coin 2000000000")
        state = dump()
        bought = 0
        moves = 0
        for minute in range(1, minutes + 1):
            send("click purchase", "wait 60")
            if bought < len(CELLS) and minute % 3 == 0:
                send(f"click unlock {CELLS[bought]}", "wait 1")
                bought += 1
            state = dump()
            problems += check(state, minute)
            move = greedy_move(state, 9)
            if move:
                send(move, "wait 1")
                moves += 1
            if baseline is None and minute >= min(max(minutes // 10, 20), minutes // 2):
                baseline = rss_kb(game.pid)
        end = rss_kb(game.pid)
        send("quit")
        game.stdin.close()
        game.wait(timeout=120)
    except (RuntimeError, BrokenPipeError, subprocess.TimeoutExpired) as error:
        game.kill()
        print(f"soak: {error}\n{game.stderr.read()[-4000:]}", file=sys.stderr)
        return 1
    stderr = game.stderr.read()
    took = time.monotonic() - started
    print(f"soak: {hours:g} game hours in {took:.0f} s; memory {baseline // 1024} MB after warming up, "
          f"{end // 1024} MB at the end; {moves} drags; coins {state['coin']}, "
          f"pieces {len(state['pieces'])}, top level {max((p[3] for p in state['pieces']), default=-1)}")
    if game.returncode != 0:
        problems.append(f"the game exited {game.returncode}")
    if "ERROR: AddressSanitizer" in stderr or "runtime error" in stderr or "LeakSanitizer" in stderr:
        problems.append("the sanitizers reported:\n" + stderr[-4000:])
    if end > baseline * 1.10 + 16 * 1024:
        problems.append(f"memory grew from {baseline} kB to {end} kB")
    for p in problems:
        print(f"soak: {p}", file=sys.stderr)
    if own_data and not problems:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
