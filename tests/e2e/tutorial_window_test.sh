#!/usr/bin/env bash
# The first-run tutorial in a real window with real pointer events: buy twice, merge, feed; after a restart the board is back and the tutorial stays done.
set -u
GAME=$1
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import convert compare sqlite3 xdpyinfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

WORK=$(mktemp -d)
[ -n "${KEEP_E2E:-}" ] && echo "work folder: $WORK"
start_display
export SDL_AUDIODRIVER=dummy
LOG="$WORK/game.log"
# Every wait is on a condition; the limit only ends a run that is truly stuck, so it is generous
# for a machine busy with other builds.
LIMIT=${E2E_WAIT_SECONDS:-90}

# Board cells and other places, in world units (see assets/scene/layout.json).
cell_x() { echo "-3.45 -1.15 1.15 3.45" | cut -d' ' -f$(($1 + 1)); }
cell_y() { echo "-1.75 -4.0 -6.25" | cut -d' ' -f$(($1 + 1)); }
PURCHASE="-0.9 -8.6"
MOUTH="0 2.7"   # every guest's mouth area covers this point

# Waits until the game's log has COUNT lines matching PATTERN (default 1).
wait_log() {
  local pattern=$1 count=${2:-1} limit=$((LIMIT * 10))
  for _ in $(seq 1 "$limit"); do
    [ "$(grep -c -- "$pattern" "$LOG")" -ge "$count" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || { tail -20 "$LOG"; fail "the game ended while waiting for \"$pattern\""; }
    sleep 0.1
  done
  tail -20 "$LOG"
  fail "no \"$pattern\" in the game's log after ${LIMIT}s"
}

# A press, a slow move in steps, a hold, a release: what a finger does.
drag_world() {
  local from to i x y
  from=$(world_to_screen "$1" "$2")
  to=$(world_to_screen "$3" "$4")
  read -r x1 y1 <<<"$from"
  read -r x2 y2 <<<"$to"
  xdotool mousemove "$x1" "$y1"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    x=$((x1 + (x2 - x1) * i / 10))
    y=$((y1 + (y2 - y1) * i / 10))
    xdotool mousemove "$x" "$y"
    sleep 0.05
  done
  sleep 0.4
  xdotool mouseup 1
}

# Drags until the log shows EXPECT (a frame lost to a busy machine can drop a gesture); at most three tries.
drag_until() {
  local expect=$1 count=$2
  shift 2
  for _ in 1 2 3; do
    drag_world "$@"
    for _ in $(seq 1 40); do
      [ "$(grep -c -- "$expect" "$LOG")" -ge "$count" ] && return 0
      sleep 0.1
    done
  done
  wait_log "$expect" "$count"
}

# Brightness detail of a cell's centre: an empty cell is flat, a piece is drawn detail.
cell_detail() {
  local x y
  read -r x y <<<"$(world_to_screen "$(cell_x "$3")" "$(cell_y "$2")")"
  region_detail "$1" 40 40 "$((x - 20))" "$((y - 20))"
}

# Waits until the window shows the board, not the splash: the lock of cell 1,1 is gold, where the
# splash is pale. The log line of the start-up can come a few frames before the board is on screen.
wait_board() {
  local x y r g b
  read -r x y <<<"$(world_to_screen -1.15 -4.0)"
  for _ in $(seq 1 $((LIMIT * 4))); do
    screenshot "$WORK/board-wait.png"
    read -r r g b <<<"$(region_mean "$WORK/board-wait.png" 30 30 "$((x - 15))" "$((y - 15))")"
    [ "$b" -lt 150 ] && return 0
    sleep 0.25
  done
  fail "the board is not on screen after ${LIMIT}s (cell 1,1 is $r $g $b)"
}

start_game() {
  "$GAME" --data-dir "$WORK/data" --cache-dir "$WORK/cache" >>"$LOG" 2>&1 &
  GAME_PID=$!
  wait_window
  wait_log "start-up finished" "$1"
  wait_board
}

quit_game() {
  kill -TERM "$GAME_PID"
  for _ in $(seq 1 $((LIMIT * 10))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit when asked to"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=
  [ "$status" = 0 ] || { tail -20 "$LOG"; fail "the game exited with status $status"; }
}

# ---- First start: the tutorial ----
start_game 1
screenshot "$WORK/0-board.png"
empty=$(cell_detail "$WORK/0-board.png" 0 0)
# Above the purchase button, where the pointer shows: kept for the second run's window.
crop_world "$WORK/0-board.png" -0.9 -7.35 0.4 "$WORK/no-pointer.png"

wait_log "tutorial: a guest is at the counter"
sleep 0.3
screenshot "$WORK/1-pointer.png"
change=$(region_change "$WORK/0-board.png" "$WORK/1-pointer.png" -0.9 -7.35 0.4)
[ "$change" -gt 40 ] || fail "no pointer at the purchase button once the guest is in (change $change)"
pass "the pointer shows at the purchase button once the first guest is in (change $change)"

read -r px py <<<"$PURCHASE"
click_world "$px" "$py"
click_world "$px" "$py"
# A press a busy machine lost is made again; the tutorial makes two pieces however often it is pressed.
for _ in 1 2 3 4; do
  for _ in $(seq 1 50); do grep -q "tutorial: both pieces are on the board" "$LOG" && break 2; sleep 0.1; done
  click_world "$px" "$py"
done
wait_log "tutorial: both pieces are on the board"
sleep 0.5
screenshot "$WORK/2-bought.png"
for c in 0 1; do
  d=$(cell_detail "$WORK/2-bought.png" 0 "$c")
  [ "$d" -gt $((empty + 40)) ] || fail "no piece in cell 0,$c after two presses (detail $d, empty $empty)"
done
d=$(cell_detail "$WORK/2-bought.png" 0 2)
[ "$d" -lt $((empty + 40)) ] || fail "a third piece came (cell 0,2 detail $d)"
pass "two presses put the tutorial's two pieces in cells 0,0 and 0,1"

drag_until "tutorial: merged" 1 "$(cell_x 1)" "$(cell_y 0)" "$(cell_x 0)" "$(cell_y 0)"
sleep 0.6
screenshot "$WORK/3-merged.png"
d=$(cell_detail "$WORK/3-merged.png" 0 1)
[ "$d" -lt $((empty + 40)) ] || fail "cell 0,1 still holds a piece after the merge (detail $d)"
change=$(region_change "$WORK/2-bought.png" "$WORK/3-merged.png" "$(cell_x 0)" "$(cell_y 0)" 0.7)
[ "$change" -gt 40 ] || fail "the merged piece looks like the one before (change $change)"
pass "dragging one piece onto the other merges them in cell 0,0 (change $change)"

read -r mx my <<<"$MOUTH"
drag_until "tutorial: complete" 1 "$(cell_x 0)" "$(cell_y 0)" "$mx" "$my"
sleep 0.4
screenshot "$WORK/4-fed.png"
# The kitchen's free pieces start now and may land anywhere, so the guest's mouth tells, not the cell.
change=$(region_change "$WORK/3-merged.png" "$WORK/4-fed.png" "$mx" "$my" 0.8)
[ "$change" -gt 60 ] || fail "the guest's mouth looks as before the feed (change $change)"
pass "the merged piece dropped on the guest is eaten and the tutorial completes (mouth change $change)"

# The reward saves the store; the kitchen then makes free pieces again.
for _ in $(seq 1 $((LIMIT * 10))); do
  [ "$(sqlite3 "$WORK/data/prefs.sqlite" "select value from kv where key='tutorial_show'" 2>/dev/null)" = 1 ] && break
  sleep 0.1
done
[ "$(sqlite3 "$WORK/data/prefs.sqlite" "select value from kv where key='tutorial_show'")" = 1 ] ||
  fail "tutorial_show is not stored as 1"
pass "tutorial_show=1 is stored"
for _ in $(seq 1 $((LIMIT * 10))); do
  grep -q '"foodInfo":\[{' "$WORK/data/saved_game" 2>/dev/null && break
  sleep 0.1
done
grep -q '"foodInfo":\[{' "$WORK/data/saved_game" || fail "no piece in the saved game after the tutorial"
quit_game
saved=$(cat "$WORK/data/saved_game")
# Only kitchen pieces (level 0) are left: the merged one went to the guest.
grep -q '"level":1' <<<"$saved" && fail "the fed piece is still in the saved game: $saved"
pass "the game quit with pieces in its saved game"

FIRST_GEOMETRY="${WW}x${WH}+${WX}+${WY}"

# ---- Second start: the saved board, no tutorial ----
start_game 2
screenshot "$WORK/5-restart.png"
cells=$(grep -o '"row":[0-9]*,"col":[0-9]*' <<<"$saved" | sed -E 's/"row":([0-9]+),"col":([0-9]+)/\1 \2/')
[ -n "$cells" ] || fail "cannot read the saved pieces' cells from: $saved"
while read -r r c; do
  d=$(cell_detail "$WORK/5-restart.png" "$r" "$c")
  [ "$d" -gt $((empty + 40)) ] || fail "the saved piece of cell $r,$c is not back (detail $d)"
done <<<"$cells"
pass "the saved pieces are back in their cells ($(wc -l <<<"$cells") pieces)"
# A guest walks in; the tutorial does not open anything again.
sleep 4
[ "$(grep -c "tutorial: a guest is at the counter" "$LOG")" = 1 ] || fail "the tutorial ran again after the restart"
# A kitchen piece flying off the button crosses the pointer's place for a moment: one clear look is enough.
clear=0
for i in $(seq 1 12); do
  screenshot "$WORK/6-no-pointer.png"
  crop_world "$WORK/6-no-pointer.png" -0.9 -7.35 0.4 "$WORK/b.png"
  change=$(crop_change "$WORK/no-pointer.png" "$WORK/b.png")
  [ "$change" -lt 60 ] && { clear=1; break; }
  kill -0 "$GAME_PID" 2>/dev/null || { tail -20 "$LOG"; fail "the game ended after the restart"; }
  sleep 0.25
done
[ "$clear" = 1 ] || fail "a pointer shows at the purchase button after the restart (change $change, window ${WW}x${WH}+${WX}+${WY}, first run ${FIRST_GEOMETRY})"
pass "no tutorial after the restart (change $change)"
quit_game
