#!/usr/bin/env bash
# How the renderer is chosen, and what the CPU renderer keeps out of the process: no GL driver
# is mapped while it draws in a real window; headless screenshots are real pictures.
. "$(dirname "$0")/lib.sh"

# An unknown renderer is refused on the command line, and only warned about in the environment.
set +e
"$ZENTARA_BIN" --headless --renderer vulkan --frames 1 > bad.log 2>&1
code=$?
set -e
[ $code = 2 ] || fail "--renderer vulkan exited with $code"
grep -q "auto, gl or cpu" bad.log || fail "no word on the renderer's values: $(cat bad.log)"
ZENTARA_RENDERER=vulkan "$ZENTARA_BIN" --headless --frames 1 > env.log 2>&1 || fail "a bad ZENTARA_RENDERER stopped the game"
grep -q "ZENTARA_RENDERER=vulkan" env.log || fail "no warning about ZENTARA_RENDERER"

# The private X server has no direct rendering, so its GL would be llvmpipe: auto takes the CPU.
# Once the title has run 100 frames, the game's memory map is read: no GL library may be in it.
# The map is read only then (up to a minute for a loaded machine), never before.
unset ZENTARA_RENDERER || true
with_xvfb bash -c '
  "$0" --frames 400 --seed 1 --trace trace.jsonl --screenshot cpu.bmp 2> auto.log &
  game=$!
  for _ in $(seq 1200); do
    if [ "$(cat trace.jsonl 2>/dev/null | wc -l)" -ge 100 ]; then
      cat /proc/$game/maps > maps.txt
      break
    fi
    kill -0 $game 2>/dev/null || break
    sleep 0.05
  done
  wait $game' "$ZENTARA_BIN" || fail "windowed run exit code $?"
grep -q "cpu renderer" auto.log || fail "auto did not take the CPU renderer: $(cat auto.log)"
[ -s maps.txt ] || fail "the game's memory map was not read after 100 frames (trace: $(line_count trace.jsonl) lines)"
if grep -Ei "libGL|libEGL|libGLX|llvmpipe|libLLVM|swrast|gallium|_dri\.so" maps.txt; then
  fail "a GL driver is mapped in CPU mode"
fi
[ "$(json_field "$(last_trace trace.jsonl)" screen)" = title ] || fail "the CPU run did not reach the title"

# Asked for, GL is what draws.
ZENTARA_RENDERER=gl run_windowed --frames 5 2> gl.log || fail "gl run exit code $?"
grep -q "gl renderer" gl.log || fail "ZENTARA_RENDERER=gl was not followed: $(cat gl.log)"

# A headless screenshot is a picture of the title, as the window showed it.
run_headless --frames 400 --seed 1 --screenshot headless.bmp || fail "headless exit code $?"
read -r w h mean lit < <(python3 "$ZENTARA_TESTS/image_stats.py" headless.bmp)
read -r _ _ wmean wlit < <(python3 "$ZENTARA_TESTS/image_stats.py" cpu.bmp)
echo "headless ${w}x${h} mean=$mean lit=$lit; window mean=$wmean lit=$wlit"
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "headless screenshot is ${w}x${h}"
python3 -c "import sys; sys.exit(0 if float('$lit') > 0.005 else 1)" || fail "headless screenshot is blank"
# The title's text and logo are the same in both; only the moving backdrop may differ.
python3 -c "import sys; sys.exit(0 if abs(float('$lit') - float('$wlit')) < 0.5 * float('$wlit') else 1)" ||
  fail "the headless picture does not look like the window's"
