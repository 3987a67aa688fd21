#!/usr/bin/env bash
# A wave on a real window: the ship moves where it is steered and fires, the wave fills the
# trace, and the picture is not blank. Then, without a window, the other two control schemes.
# The game is started by the gameplay driver (no menus).
. "$(dirname "$0")/lib.sh"
DRIVER="$(dirname "$ZENTARA_BIN")/gameplay_driver"
[ -x "$DRIVER" ] || fail "no gameplay_driver beside the game"

# Frames count from the first warp-in frame; the wave's own frames start at 40.
cat > input.txt <<'IN'
60 down 39
120 up 39
130 down 40
190 up 40
IN
with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 \
  "$DRIVER" --wave 1 --scheme 1 --seed 3 --frames 400 --trace trace.jsonl --screenshot wave.bmp \
  --input-script input.txt > run.log 2>&1 || fail "driver exit code $?"

python3 - <<'PY' || fail "trace checks"
import json, sys
lines = [json.loads(l) for l in open("trace.jsonl")]
byframe = {l["frame"]: l for l in lines}
def fail(msg):
    print("FAIL:", msg); sys.exit(1)
game = [l for l in lines if l.get("screen") == "game" and "playerX" in l]
if len(game) < 300: fail("only %d game frames" % len(game))
if any(l.get("wave") != 1 for l in game): fail("not all frames in wave 1")
events = [e["event"] for l in lines for e in l.get("events", [])]
if "gameStart" not in events: fail("no gameStart event")
x60, x120 = byframe[60]["playerX"], byframe[120]["playerX"]
y130, y190 = byframe[130]["playerY"], byframe[190]["playerY"]
if not x120 > x60 + 50: fail("right arrow moved the ship from %s to %s" % (x60, x120))
if not y190 > y130 + 50: fail("down arrow moved the ship from %s to %s" % (y130, y190))
first = game[0]
if (first["lives"], first["multiplier"], first["score"]) != (4, 1, 0): fail("bad start: %s" % first)
last = game[-1]
if last["score"] == 0 and last["lives"] == 4 and last["enemies"] == first["enemies"]:
    fail("nothing happened in 360 frames: %s" % last)
print("start", first, "\nend", last)
PY

read -r w h mean lit < <(python3 "$(dirname "$0")/image_stats.py" wave.bmp)
echo "screenshot ${w}x${h} mean=$mean lit=$lit"
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "screenshot is ${w}x${h}"
python3 -c "import sys; sys.exit(0 if float('$lit') > 0.005 else 1)" || fail "screenshot is blank"

# Keyboard and mouse: D moves right; the ship fires from the 51st frame of the wave (frame 90).
cat > mouse.txt <<'IN'
40 mouse 1000 384
60 down 68
100 up 68
IN
# Joystick: the left stick moves right; no shot until the right stick is pushed (left).
cat > stick.txt <<'IN'
60 axis 0 0 1
100 axis 0 0 0
120 axis 0 2 -1
IN
"$DRIVER" --headless --wave 1 --scheme 0 --seed 3 --frames 200 --trace mouse.jsonl --input-script mouse.txt \
  > mouse.log 2>&1 || fail "mouse scheme exit code $?"
"$DRIVER" --headless --wave 1 --scheme 2 --seed 3 --frames 200 --trace stick.jsonl --input-script stick.txt \
  > stick.log 2>&1 || fail "joystick scheme exit code $?"
python3 - <<'PY' || fail "scheme checks"
import json, sys
def fail(msg):
    print("FAIL:", msg); sys.exit(1)
def frames(name):
    return {l["frame"]: l for l in map(json.loads, open(name))}
m = frames("mouse.jsonl")
if not m[100]["playerX"] > m[60]["playerX"] + 50: fail("D did not move the ship: %s" % m[100])
if m[89]["playerShots"] != 0 or m[90]["playerShots"] != 1: fail("mouse scheme firing: %s / %s" % (m[89], m[90]))
j = frames("stick.jsonl")
if not j[100]["playerX"] > j[60]["playerX"] + 50: fail("the stick did not move the ship: %s" % j[100])
if j[115]["playerShots"] != 0: fail("fired with an idle aiming stick: %s" % j[115])
if j[150]["playerShots"] == 0: fail("no shot with the aiming stick pushed: %s" % j[150])
PY
