#!/usr/bin/env bash
# The score submission after a game against a score server that never answers, answers a byte at
# a time, or answers garbage: the name entry returns to the menus at once, the program runs on
# and writes a valid settings file, and no frame waits for the server. Headless: the frames are
# unpaced.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"

frames=$(python3 "$FAULTS_DIR/submission_session.py" "$PWD/game.txt" 2> plan.log) || { cat plan.log; fail "planning the game"; }
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
for mode in silent drip garbage; do
  mkdir -p "$mode" && cd "$mode"
  python3 "$FAULTS_DIR/fake_score_server.py" "$mode" port.txt & server_pid=$!
  for _ in $(seq 50); do [ -f port.txt ] && break; sleep 0.1; done
  ZENTARA_SCORE_SERVER=127.0.0.1:$(cat port.txt) ZENTARA_SCORE_PASSWORD=pw123456 \
    python3 "$FAULTS_DIR/timed_run.py" result.json 90 "$ZENTARA_BIN" --headless --frames "$frames" --seed 9 \
    --input-script ../game.txt
  kill "$server_pid" 2>/dev/null
  server_pid=
  expect_clean_run result.json "$frames" "$mode"
  expect_valid_settings
  trace_has_event scoreSubmitted || fail "$mode: no submission"
  [ "$(json_field "$(last_trace trace.jsonl)" screen)" = title ] || fail "$mode: not back on the title"
  gap=$(result_field result.json maxRunningGap)
  echo "$mode: longest frame after the launch $gap s; frames over 1 s: $(result_field result.json longGaps)"
  python3 -c "import sys; sys.exit(0 if $gap < $FRAME_LIMIT else 1)" || fail "$mode: a frame took $gap s"
  cd ..
done
