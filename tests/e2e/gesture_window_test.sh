#!/usr/bin/env bash
# Fast fingers in a real window: a flick (press and move sent together) merges the piece it began on; a tap settles a piece at once.
set -u
GAME=$1
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import convert compare python3 xdpyinfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

WORK=$(mktemp -d)
[ -n "${KEEP_E2E:-}" ] && echo "work folder: $WORK"
LOG="$WORK/game.log"
LIMIT=${E2E_WAIT_SECONDS:-90}

# Past the tutorial, with two candies at 0,0 and 0,1 and a level-2 piece at 0,3 (the kitchen's free pieces
# may land in the other open cells meanwhile).
printf 'set tutorial_show 1\nset merged_coin 1000\nquit\n' |
  "$GAME" --headless --script - --data-dir "$WORK/data" --seed 7 >/dev/null 2>"$WORK/prep.log" ||
  { cat "$WORK/prep.log"; fail "the data folder could not be prepared"; }
python3 - "$WORK/data/saved_game" "$WORK/data/prefs.sqlite" <<'PY'
import json, sqlite3, sys
path, store = sys.argv[1], sys.argv[2]
saved = json.load(open(path))
piece = lambda col, level: {"type": 0, "level": level, "coins": 4, "exp": 1, "name": "Candy", "row": 0, "col": col,
                            "chewNum": 1, "chewType": 1}
saved["foodInfo"] = [piece(0, 0), piece(1, 0), piece(3, 2)]
text = json.dumps(saved, separators=(",", ":"))
open(path, "w").write(text)
# The store's copy is the one the game plays; the file follows it.
db = sqlite3.connect(store)
db.execute("UPDATE kv SET value = ? WHERE key = 'saved_game'", (text,))
db.commit()
PY

# Level of the saved piece at row 0, column COL, or -1.
saved_level() {
  python3 - "$WORK/data/saved_game" "$1" <<'PY'
import json, sys
try:
    pieces = json.load(open(sys.argv[1]))["foodInfo"]
except (OSError, ValueError):
    pieces = []
print(next((p["level"] for p in pieces if p["row"] == 0 and p["col"] == int(sys.argv[2])), -1))
PY
}

start_display
export SDL_AUDIODRIVER=dummy
"$GAME" --data-dir "$WORK/data" --cache-dir "$WORK/cache" >>"$LOG" 2>&1 &
GAME_PID=$!
wait_window
for _ in $(seq 1 $((LIMIT * 10))); do grep -q "start-up finished" "$LOG" && break; sleep 0.1; done
grep -q "start-up finished" "$LOG" || { tail -20 "$LOG"; fail "the game did not start"; }
sleep 1.5

# Row 0 of the board, in world units (see assets/scene/layout.json).
ROW0_Y=-1.75
read -r x0 y0 <<<"$(world_to_screen -3.45 "$ROW0_Y")"
read -r x1 y1 <<<"$(world_to_screen -1.15 "$ROW0_Y")"

# The flick: press on 0,1 and move onto 0,0 in one burst of events, release a moment later.
merged=0
for _ in 1 2 3; do
  xdotool mousemove "$x1" "$y1" sleep 0.2 mousedown 1 mousemove "$x0" "$y0" sleep 0.1 mouseup 1
  for _ in $(seq 1 30); do
    [ "$(saved_level 0)" = 1 ] && { merged=1; break 2; }
    sleep 0.1
  done
done
[ "$merged" = 1 ] || fail "a flick from 0,1 onto 0,0 did not merge (0,0 holds level $(saved_level 0))"
pass "a flick from 0,1 onto its twin at 0,0 merges there"

# The tap: press and release sent together on the piece at 0,3 (no twin, so no idle hint shakes
# it). It must not stay lifted
# (enlarged over a dark shadow) once the gesture is over.
sleep 1
screenshot "$WORK/before-tap.png"
read -r x3 y3 <<<"$(world_to_screen 3.45 "$ROW0_Y")"
xdotool mousemove "$x3" "$y3" sleep 0.2 mousedown 1 mouseup 1
settled=0
for _ in 1 2 3 4 5; do
  sleep 0.6
  screenshot "$WORK/after-tap.png"
  # A kitchen piece flying past can cross the cell for a moment; a lifted piece stays lifted.
  change=$(region_change "$WORK/before-tap.png" "$WORK/after-tap.png" 3.45 "$ROW0_Y" 1.0)
  [ "$change" -lt 40 ] && { settled=1; break; }
done
[ "$settled" = 1 ] || fail "the piece at 0,3 still looks lifted after a tap (change $change)"
[ "$(saved_level 3)" = 2 ] || fail "the piece left 0,3 after a tap"
pass "a tap on the piece at 0,3 leaves it resting in its cell (change $change)"

kill -TERM "$GAME_PID"
for _ in $(seq 1 $((LIMIT * 10))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" = 0 ] || { tail -20 "$LOG"; fail "the game exited with status $status"; }
pass "the game quit cleanly"
