#!/usr/bin/env bash
# The real game in a window on a virtual display: splash, board, settings panel by clicks, the sound key flips.
set -u
GAME=$1
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import convert sqlite3 xdpyinfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

WORK=$(mktemp -d)
start_display
export SDL_AUDIODRIVER=dummy
"$GAME" --verbose --data-dir "$WORK/data" --cache-dir "$WORK/cache" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_window

# During the splash: the first drawn frame shows the splash with its progress bar low on the screen.
drawn=0
for _ in $(seq 1 40); do
  screenshot "$WORK/splash.png"
  read -r r g b <<<"$(region_mean "$WORK/splash.png" 60 30 "$((WX + WW / 2 - 30))" "$((WY + WH / 2 - 15))")"
  [ $((r + g + b)) -gt 300 ] && { drawn=1; break; }
  sleep 0.05
done
[ "$drawn" = 1 ] || fail "the splash screen is not drawn (centre is $r $g $b)"
grep -q "start-up finished" "$WORK/game.log" && fail "the splash was over before it could be seen"
read -r x y <<<"$(world_to_screen -3.3 -5.6)"
read -r x2 _ <<<"$(world_to_screen 3.3 -5.6)"
detail=$(region_detail "$WORK/splash.png" "$((x2 - x))" 12 "$x" "$((y - 6))")
[ "$detail" -gt 30 ] || fail "no progress bar on the splash (detail $detail)"
pass "splash drawn with its progress bar (centre $r $g $b, bar detail $detail)"
# The splash is up before the session loads: its frame is logged ahead of the session's sprites.
shown=$(grep -n "first frame presented .* (the splash, before the session)" "$WORK/game.log" | head -1 | cut -d: -f1)
loaded=$(grep -n "sprites: .* loaded from" "$WORK/game.log" | head -1 | cut -d: -f1)
[ -n "$shown" ] && [ -n "$loaded" ] && [ "$shown" -lt "$loaded" ] ||
  fail "the splash was not shown before the session loaded (lines ${shown:-none} and ${loaded:-none})"
pass "splash shown before the session loaded"

# After the splash: board cells and the top bar.
for _ in $(seq 1 100); do
  grep -q "start-up finished" "$WORK/game.log" && break
  sleep 0.1
done
sleep 1.5
screenshot "$WORK/board.png"
read -r x y <<<"$(world_to_screen -1.15 -1.75)"
read -r r g b <<<"$(region_mean "$WORK/board.png" 20 20 "$((x - 10))" "$((y - 10))")"
[ "$r" -gt 180 ] && [ "$g" -gt 150 ] || fail "the open cell in row 0 is not drawn ($r $g $b)"
pass "open cell drawn ($r $g $b)"
read -r x y <<<"$(world_to_screen 3.45 -6.85)"
detail=$(region_detail "$WORK/board.png" 40 14 "$((x - 20))" "$((y - 7))")
[ "$detail" -gt 40 ] || fail "the locked cell's label is not drawn (detail $detail)"
pass "locked cell label drawn (detail $detail)"
read -r x y <<<"$(world_to_screen -2.8 8.85)"
detail=$(region_detail "$WORK/board.png" 40 16 "$((x - 20))" "$((y - 8))")
[ "$detail" -gt 40 ] || fail "the coin counter is not drawn (detail $detail)"
pass "top bar drawn (detail $detail)"

# Settings: open, flip the sound toggle, close.
click_world 4.55 8.85
screenshot "$WORK/settings.png"
read -r x y <<<"$(world_to_screen 0 4.72)"
detail=$(region_detail "$WORK/settings.png" 60 20 "$((x - 30))" "$((y - 10))")
[ "$detail" -gt 40 ] || fail "the settings panel did not open (title detail $detail)"
pass "settings panel open (title detail $detail)"
click_world 1.6 2.9
click_world 3.3 5.0
screenshot "$WORK/closed.png"
before=$(region_detail "$WORK/settings.png" 60 20 "$((x - 30))" "$((y - 10))")
after=$(region_detail "$WORK/closed.png" 60 20 "$((x - 30))" "$((y - 10))")
[ "$after" != "$before" ] || fail "the settings panel did not close"
pass "settings panel closed"

# The Esc key closes the panel too, and with nothing open asks before quitting.
click_world 4.55 8.85
sleep 0.3
xdotool key --window "$WIN" Escape
sleep 0.4
screenshot "$WORK/escaped.png"
after=$(region_detail "$WORK/escaped.png" 60 20 "$((x - 30))" "$((y - 10))")
[ "$after" != "$before" ] || fail "Esc did not close the settings panel"
pass "Esc closed the settings panel"
xdotool key --window "$WIN" Escape
sleep 0.4
screenshot "$WORK/asked.png"
read -r qx qy <<<"$(world_to_screen 0 1.75)"
detail=$(region_detail "$WORK/asked.png" 80 24 "$((qx - 40))" "$((qy - 12))")
[ "$detail" -gt 40 ] || fail "Esc on the board did not ask before quitting (detail $detail)"
pass "Esc on the board asks before quitting (detail $detail)"
click_world 1.75 -0.95
sleep 0.3

# Without a window manager there is no close button to press; SDL turns SIGTERM into the same quit.
kill -TERM "$GAME_PID"
for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit when asked to"
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" = 0 ] || { tail -20 "$WORK/game.log"; fail "the game exited with status $status"; }
pass "game quit cleanly when asked to"
stored=$(sqlite3 "$WORK/data/prefs.sqlite" "select value from kv where key='is_sound_on'")
[ "$stored" = "0" ] || fail "is_sound_on is '$stored' after the toggle, expected 0"
pass "sound toggle stored is_sound_on=0"
