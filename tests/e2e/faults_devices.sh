#!/usr/bin/env bash
# No sound device, and the joystick scheme chosen with no joystick plugged in (and input for a
# joystick that is not there): the game starts and runs the title in a real window (with its
# music and sounds), plays the idle demonstration game, and writes a valid settings file on close.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"

# No sound device: OpenAL is given a driver that does not exist, SDL the dummy one.
mkdir -p no-audio && cd no-audio
# The defaults have music on: the title starts its track on the missing device.
ALSOFT_DRIVERS=no-such-driver SDL_AUDIODRIVER=dummy \
  timed_windowed result.json 120 "$ZENTARA_BIN" --frames 300 --seed 5
expect_clean_run result.json 300 "no audio device"
expect_valid_settings
echo "no audio device: ok"
cd ..

# Joystick scheme on port 3, no joystick: settings lines 6 and 18.
mkdir -p no-joystick/Data && cd no-joystick
python3 - <<'PY'
lines = ["1", "1", "1", "0", "0", "2", "1", "87", "83", "65", "68", "1", "2", "3", "4", "0", "1", "3",
         "joyX", "joyY", "joyZ", "joyR", "5", "67", "6", "1", "1024", "768", "0", "1", "2", "3", "32",
         "2.00000000"] + ["0"] * 12
open("Data/Settings.ZT", "w", newline="").write("".join(l + "\r\n" for l in lines))
PY
# Input for a joystick that is not there: stick pushed, pause and fire buttons.
cat > input.txt <<'IN'
100 axis 3 0 1
100 axis 3 3 -1
120 button 3 6 1
130 button 3 6 0
140 button 3 1 1
IN
timed_windowed result.json 120 "$ZENTARA_BIN" --frames 300 --seed 6 --input-script input.txt
expect_clean_run result.json 300 "no joystick"
expect_valid_settings
[ "$(sed -n 6p Data/Settings.ZT | tr -d '\r')" = 2 ] || fail "no joystick: the joystick scheme was not kept"
# The demonstration game with the joystick scheme, unpaced.
timeout 120 "$ZENTARA_BIN" --headless --frames 1700 --seed 6 --input-script input.txt --trace headless.jsonl \
  > headless.log 2>&1 || fail "no joystick (headless): exit code $?"
grep -q '"mode":"demo"' headless.jsonl || fail "no joystick (headless): no demonstration game"
expect_valid_settings
echo "no joystick: ok"
