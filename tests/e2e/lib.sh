# Shared helpers of the end-to-end tests: a virtual X display, the game in a fresh data folder, tolerant picture checks.
# Sourced, not run. Every check prints one line; fail ends the test.

fail() { echo "FAIL: $*"; exit 1; }

# SDL's X11 and GL start-up keeps allocations in libraries it unloads before exit, so the leak
# report cannot name (or suppress) them; the unit tests check our own code for leaks headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Without a session bus, libdbus forks to start one when SDL opens video; in the sanitizer build a
# fork while the picture and rig workers allocate can leave the child stuck on the allocator's lock,
# and the game never opens its window. Desktop sessions name their bus; here there is none.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"

pass() { echo "ok: $*"; }

# Mean colour of a region of a PNG as "r g b" in 0..255: region W H X Y.
region_mean() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# Standard deviation (0..1000) of a region's brightness: flat colour is near 0, drawn detail is higher.
region_detail() {
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -colorspace gray -format '%[fx:int(1000*standard_deviation)]' info:
}

# Starts Xvfb on a display it picks itself (-displayfd, so parallel runs never share one) and
# exports DISPLAY; stops it when the test exits.
start_display() {
  local fdfile="$WORK/display"
  Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'stop_all' EXIT
  for _ in $(seq 1 300); do
    if [ -s "$fdfile" ]; then
      export DISPLAY=":$(head -1 "$fdfile")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no virtual display could be started"
}

stop_all() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "${WORK:-}" ] && [ -z "${KEEP_E2E:-}" ] && rm -rf "$WORK"
  return 0
}

# Waits until the game's window exists; sets WIN and the window's origin WX, WY.
wait_window() {
  local geometry
  for _ in $(seq 1 600); do
    WIN=$(xdotool search --name '^Snackboard$' 2>/dev/null | head -1)
    if [ -n "$WIN" ]; then
      # SDL may replace its first window while it starts: a window that vanished is searched again.
      if geometry=$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null) && [ -n "$geometry" ]; then
        eval "$geometry"
        if [ -n "${X:-}" ] && [ -n "${WIDTH:-}" ]; then
          WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT
          return 0
        fi
      fi
    fi
    sleep 0.1
  done
  # What the game said, so a starved or stuck start can be told apart from a broken one.
  if [ -n "${GAME_PID:-}" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then echo "the game has exited"; fi
  [ -f "$WORK/game.log" ] && tail -n 20 "$WORK/game.log"
  fail "the game window did not appear"
}

# Screen pixel of a world position in a 9:16 window (origin centre, 19.2 units high).
world_to_screen() {
  awk -v x="$1" -v y="$2" -v wx="$WX" -v wy="$WY" -v ww="$WW" -v wh="$WH" 'BEGIN {
    s = wh / 19.2; if (ww / 10.8 < s) s = ww / 10.8;
    ox = wx + ww / 2; oy = wy + wh / 2;
    printf "%d %d\n", ox + x * s, oy - y * s }'
}

click_world() {
  local p
  p=$(world_to_screen "$1" "$2")
  xdotool mousemove $p
  sleep 0.1
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.4
}

screenshot() { import -window root "$1" 2>/dev/null || fail "screenshot failed"; }

# The square of half-side R world units around a world point of a screenshot, in the window as it
# is now, scaled to 64 x 64 so crops of two runs (whose windows may differ) compare: IMG X Y R OUT.
crop_world() {
  local x y r
  read -r x y <<<"$(world_to_screen "$2" "$3")"
  r=$(awk -v r="$4" -v h="$WH" -v w="$WW" 'BEGIN { s = h / 19.2; if (w / 10.8 < s) s = w / 10.8; printf "%d", r * s }')
  convert "$1" -crop "$((2 * r))x$((2 * r))+$((x - r))+$((y - r))" +repage -resize '64x64!' "$5"
}

# How different two crops are (0..1000).
crop_change() {
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((0?\.?[0-9.e-]+)\).*/\1/' |
    awk '{ printf "%d\n", $1 * 1000 }'
}

# How different two screenshots of this window are around a world point: A B X Y R.
region_change() {
  crop_world "$1" "$3" "$4" "$5" "$WORK/a.png"
  crop_world "$2" "$3" "$4" "$5" "$WORK/b.png"
  crop_change "$WORK/a.png" "$WORK/b.png"
}
