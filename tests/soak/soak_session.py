#!/usr/bin/env python3
"""Plays the simulator's greedy bot for hours of game time and checks that memory stays flat.

Usage: soak_session.py SNACKBOARD_BINARY HOURS

Runs `snackboard simulate --bot greedy --hours HOURS --players 1 --check`, so the invariant checker
tests the board, the counters, the saved game and the guest cycle after every frame; a violation
makes the simulator exit 1. Resident memory is sampled from /proc while it runs: once the player
has warmed up (a tenth of the game time, at least 20 game minutes, at most half) and at the end
(the last sample while the player still plays); the end may exceed the warmed-up figure by at most
10 % plus 16 MB. Any sanitizer report fails. SOAK_SIM_SEED sets the player's seed (1 by default).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

GAME_HOURS = re.compile(r"([0-9.]+) game h")


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, hours = sys.argv[1], float(sys.argv[2])
    warm_hours = min(max(hours / 10, 20 / 60), hours / 2)
    out = tempfile.mkdtemp(prefix="snackboard-soak-")
    env = dict(os.environ)
    # A small quarantine, so freed memory is handed back and growth shows as growth.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16:detect_leaks=1").lstrip(":")
    command = [binary, "simulate", "--bot", "greedy", "--hours", f"{hours:g}", "--players", "1",
               "--seed", os.environ.get("SOAK_SIM_SEED", "1"), "--check", "--out", out, "--no-plot"]
    started = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)

    # The progress bar on stderr tells the game time played; the rest of stderr is kept for the report.
    played = [0.0]
    errors = []

    def read_stderr():
        for chunk in iter(lambda: game.stderr.read1(4096), b""):
            text = chunk.decode(errors="replace")
            errors.append(text)
            for match in GAME_HOURS.finditer(text):
                played[0] = max(played[0], float(match.group(1)))

    reader = threading.Thread(target=read_stderr, daemon=True)
    reader.start()
    warm = None
    end = 0
    while game.poll() is None:
        rss = status_kb(game.pid, "VmRSS")
        # The end is the last figure while the player still plays, before its world is freed.
        if rss and (played[0] < hours or not end):
            end = rss
        if warm is None and played[0] >= warm_hours and rss:
            warm = rss
        time.sleep(0.2)
    stdout = game.stdout.read().decode(errors="replace")
    reader.join(timeout=10)
    took = time.monotonic() - started
    stderr = "".join(errors)
    if warm is None:
        warm = end

    problems = []
    print(f"soak: greedy bot, {hours:g} game hours in {took:.0f} s; memory {warm // 1024} MB after warming up "
          f"({warm_hours * 60:.0f} game min), {end // 1024} MB at the end")
    print(stdout.strip())
    if game.returncode != 0:
        problems.append(f"the simulator exited {game.returncode}")
    if "ERROR: AddressSanitizer" in stderr or "runtime error" in stderr or "LeakSanitizer" in stderr:
        problems.append("the sanitizers reported:\n" + stderr[-4000:])
    elif game.returncode != 0:
        problems.append(stderr.replace("\r", "\n")[-4000:])
    if end > warm * 1.10 + 16 * 1024:
        problems.append(f"memory grew from {warm} kB to {end} kB")
    for p in problems:
        print(f"soak: {p}", file=sys.stderr)
    if not problems:
        shutil.rmtree(out, ignore_errors=True)
    else:
        print(f"soak: outputs kept in {out}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
