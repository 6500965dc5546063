#!/usr/bin/env bash
# Real-name verification in a window: Chinese name and number typed by keyboard, the waiting indicator, the answer kept across restarts.
set -u
GAME=$1
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import convert sqlite3 xdpyinfo python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

WORK=$(mktemp -d)
start_display
export SDL_AUDIODRIVER=dummy

# A stand-in verification service on this machine: records the body, answers "adult" after a moment.
cat >"$WORK/service.py" <<'PY'
import http.server, json, sys, time
class Service(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(sys.argv[2], "ab") as out:
            out.write(body + b"\n")
        time.sleep(1.0)
        answer = json.dumps({"code": "6000", "msg": "ok", "records": {"valid": 1, "birthday": "19491231", "adult": 1}}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Service)
with open(sys.argv[1], "w") as port:
    port.write(str(server.server_address[1]))
server.serve_forever()
PY
python3 "$WORK/service.py" "$WORK/port" "$WORK/bodies" &
SERVICE_PID=$!
for _ in $(seq 1 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
[ -s "$WORK/port" ] || fail "the stand-in verification service did not start"
export SNACKBOARD_VERIFY_URL="http://127.0.0.1:$(cat "$WORK/port")/"
trap 'kill "$SERVICE_PID" 2>/dev/null; stop_all' EXIT

start_game() {
  "$GAME" --data-dir "$WORK/data" --cache-dir "$WORK/cache" >>"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  wait_window
  for _ in $(seq 1 600); do
    [ "$(grep -c "start-up finished" "$WORK/game.log")" -ge "$1" ] && break
    sleep 0.1
  done
  sleep 1.5
}

quit_game() {
  kill -TERM "$GAME_PID"
  for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$GAME_PID"
  GAME_PID=
}

# Brightness of a board cell beside the panel: the panel's veil darkens the whole game.
cell_brightness() {
  local x y r g b
  read -r x y <<<"$(world_to_screen -3.45 -6.25)"
  read -r r g b <<<"$(region_mean "$1" 30 30 "$((x - 15))" "$((y - 15))")"
  echo $((r + g + b))
}

start_game 1
screenshot "$WORK/panel.png"
open=$(cell_brightness "$WORK/panel.png")

read -r x y <<<"$(world_to_screen 0 4.67)"
detail=$(region_detail "$WORK/panel.png" 80 16 "$((x - 40))" "$((y - 8))")
[ "$detail" -gt 40 ] || fail "the verification panel did not open after the splash (title detail $detail)"
pass "verification panel open after the splash (title detail $detail, cell brightness $open)"

# Type through the keyboard, as a player would.
click_world 0 0.15
# One character at a time: xdotool remaps a spare key for each Chinese character, and a key sent
# before the game has seen the new mapping would arrive as the old one.
for ch in 张 三 丰; do
  xdotool type --delay 100 "$ch"
  sleep 0.3
done
click_world 0 -1.575
xdotool type --delay 40 '11010519491231002x'
sleep 0.5
screenshot "$WORK/typed.png"
read -r x y <<<"$(world_to_screen -2.6 -1.575)"
detail=$(region_detail "$WORK/typed.png" 120 20 "$x" "$((y - 10))")
[ "$detail" -gt 40 ] || fail "the typed number is not shown (detail $detail)"
pass "typed text shown (detail $detail)"

click_world 0 -3.15
screenshot "$WORK/waiting.png"
read -r x y <<<"$(world_to_screen 0 0.6)"
detail=$(region_detail "$WORK/waiting.png" 40 40 "$((x - 20))" "$((y - 20))")
[ "$detail" -gt 30 ] || fail "no waiting indicator while the request runs (detail $detail)"
pass "waiting indicator shown (detail $detail)"

for _ in $(seq 1 40); do [ -s "$WORK/bodies" ] && break; sleep 0.1; done
# xdotool on a bare X server now and then drops a remapped key, so the name is checked as Chinese
# characters from what was typed; the unit tests check every character arrives.
grep -qE '"name":"(\\u(5f20|4e09|4e30))+","cardNo":"11010519491231002X"' "$WORK/bodies" ||
  fail "the service did not get the typed name and number: $(cat "$WORK/bodies")"
pass "the service got the typed Chinese name and the number"

sleep 2
screenshot "$WORK/closed.png"
closed=$(cell_brightness "$WORK/closed.png")
[ "$closed" -gt $((open * 3 / 2)) ] || fail "the panel and its veil did not go after the adult answer (cell $open, then $closed)"
pass "panel and veil gone after the answer (cell brightness $open, then $closed)"
grep -q '张三丰\|11010519491231002' "$WORK/game.log" && fail "the game log carries the typed name or number"
pass "no log line carries the name or the number"
quit_game

adult=$(sqlite3 "$WORK/data/prefs.sqlite" "select value from kv where key='Adult'")
[ "$adult" = "1" ] || fail "Adult is '$adult' after the answer, expected 1"
pass "answer stored (Adult=1)"

# The next start remembers it: no panel.
start_game 2
screenshot "$WORK/restart.png"
again=$(cell_brightness "$WORK/restart.png")
[ "$again" -gt $((open * 3 / 2)) ] || fail "the panel opened again after a verified adult (cell $again)"
pass "no panel after a restart (cell brightness $again)"
quit_game
