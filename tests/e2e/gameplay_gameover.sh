#!/usr/bin/env bash
# A game played to the end without a window: three suicides take the four lives, "Game Over"
# shows for 150 frames, then the Arcade name entry is asked for. A demonstration game ends by
# itself after 500 frames without the ship ever dying.
. "$(dirname "$0")/lib.sh"
DRIVER="$(dirname "$ZENTARA_BIN")/gameplay_driver"
[ -x "$DRIVER" ] || fail "no gameplay_driver beside the game"

# The suicide key (C) every 250 frames; each suicide takes 150 frames and a 40-frame warp-in.
: > input.txt
for f in 60 310 560 810 1060; do echo "$f key 67" >> input.txt; done
"$DRIVER" --headless --wave 3 --scheme 1 --seed 5 --frames 3000 --trace over.jsonl --input-script input.txt \
  > over.log 2>&1 || fail "driver exit code $?"

"$DRIVER" --headless --demo --seed 7 --frames 3000 --trace demo.jsonl > demo.log 2>&1 || fail "demo exit code $?"

python3 - <<'PY' || fail "trace checks"
import json, sys
def fail(msg):
    print("FAIL:", msg); sys.exit(1)
def load(name):
    lines = [json.loads(l) for l in open(name)]
    events = [(l["frame"], e) for l in lines for e in l.get("events", [])]
    return lines, events

lines, events = load("over.jsonl")
names = [e["event"] for _, e in events]
for wanted in ("gameStart", "gameOver", "nameEntry", "runEnded"):
    if wanted not in names: fail("no %s event in %s" % (wanted, names))
over = next(f for f, e in events if e["event"] == "gameOver")
entry = next((f, e) for f, e in events if e["event"] == "nameEntry")
if entry[1]["table"] != "ZTarcade7": fail("name entry for %s" % entry[1])
if entry[0] - over != 150: fail("name entry %d frames after game over, expected 150" % (entry[0] - over))
lives = [l["lives"] for l in lines if "lives" in l]
if lives[0] != 4 or lives[-1] >= 0: fail("lives went %s .. %s" % (lives[0], lives[-1]))
drops = sorted({a - b for a, b in zip(lives, lives[1:]) if a != b})
if 2 not in drops: fail("no suicide cost two lives: %s" % drops)

lines, events = load("demo.jsonl")
names = [e["event"] for _, e in events]
if "gameStart" not in names or "runEnded" not in names: fail("demo events %s" % names)
start = next(e for _, e in events if e["event"] == "gameStart")
if start["wave"] not in (10, 20, 47, 35, 44, 19, 25, 33, 42, 43): fail("demo wave %s" % start)
game = [l for l in lines if "playerDead" in l]
if len(game) != 540: fail("demo ran %d game frames, expected 40 warp-in + 500" % len(game))
if any(l["playerDead"] for l in game): fail("the demo ship died")
print("game over at frame", over, "; demo wave", start["wave"])
PY
