#!/usr/bin/env python3
"""Draws a simulation's progress.csv: player level and coins against game time, one thin line per
player and the median in bold. Usage: plot_progress.py progress.csv progress.png
Exits 3 when matplotlib is missing, 2 on bad arguments or an unreadable table."""
import csv
import statistics
import sys
from collections import defaultdict


def read_players(path):
    players = defaultdict(list)
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            players[int(row["player"])].append(
                (int(row["minute"]) / 60.0, int(row["level"]), int(row["coins"])))
    return players


def median_line(players, column):
    by_minute = defaultdict(list)
    for rows in players.values():
        for row in rows:
            by_minute[row[0]].append(row[column])
    hours = sorted(by_minute)
    return hours, [statistics.median(by_minute[h]) for h in hours]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("plot_progress: matplotlib is not installed (Debian package python3-matplotlib)", file=sys.stderr)
        return 3
    try:
        players = read_players(argv[1])
    except (OSError, KeyError, ValueError) as e:
        print(f"plot_progress: cannot read {argv[1]}: {e}", file=sys.stderr)
        return 2

    fig, (level_ax, coin_ax) = plt.subplots(2, 1, figsize=(9, 8), sharex=True)
    for rows in players.values():
        hours = [r[0] for r in rows]
        level_ax.step(hours, [r[1] for r in rows], where="post", color="tab:blue", alpha=0.3, linewidth=1)
        coin_ax.plot(hours, [r[2] for r in rows], color="tab:orange", alpha=0.3, linewidth=1)
    if players:
        hours, levels = median_line(players, 1)
        level_ax.step(hours, levels, where="post", color="navy", linewidth=3, label="median")
        hours, coins = median_line(players, 2)
        coin_ax.plot(hours, coins, color="saddlebrown", linewidth=3, label="median")
        level_ax.legend(loc="upper left")
        coin_ax.legend(loc="upper left")
    level_ax.set_ylabel("player level")
    level_ax.yaxis.get_major_locator().set_params(integer=True)
    level_ax.set_title(f"Progress of {len(players)} simulated player{'s' if len(players) != 1 else ''}")
    level_ax.grid(alpha=0.3)
    coin_ax.set_ylabel("coins")
    coin_ax.set_xlabel("game time (hours)")
    coin_ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(argv[2], dpi=100)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
