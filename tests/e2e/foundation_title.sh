#!/usr/bin/env bash
# The game opens a real window, shows the loading screen and runs the title loop; on the
# --frames limit it leaves a screenshot and a complete settings file behind.
. "$(dirname "$0")/lib.sh"

run_windowed --frames 300 --seed 1 --screenshot title.bmp --trace trace.jsonl

[ -f Data/Settings.ZT ] || fail "no settings file"
[ "$(line_count Data/Settings.ZT)" = 46 ] || fail "settings file has $(line_count Data/Settings.ZT) lines"
[ "$(line_count trace.jsonl)" = 300 ] || fail "expected 300 trace lines, got $(line_count trace.jsonl)"
[ "$(json_field "$(head -n 1 trace.jsonl)" screen)" = loading ] || fail "first frame is not the loading screen"
[ "$(json_field "$(last_trace trace.jsonl)" screen)" = title ] || fail "last frame is not the title"

read -r w h mean lit < <(python3 "$ZENTARA_TESTS/image_stats.py" title.bmp)
echo "screenshot ${w}x${h} mean=$mean lit=$lit"
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "screenshot is ${w}x${h}"
python3 -c "import sys; sys.exit(0 if float('$lit') > 0.005 else 1)" || fail "screenshot is blank"
