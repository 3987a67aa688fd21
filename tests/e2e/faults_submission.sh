#!/usr/bin/env bash
# The score submission after a game against a score server that never answers, answers a byte at
# a time, or answers garbage: the name entry returns to the menus, the program runs on and writes
# a valid settings file, and the submission holds the program up no longer than the network
# time-out (5 s for both of its requests) and a little slack. Headless: the frames are unpaced.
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
  gap=$(result_field result.json maxGap)
  echo "$mode: longest frame $gap s; frames over 1 s: $(result_field result.json longGaps)"
  python3 -c "import sys; sys.exit(0 if $gap < 7.0 else 1)" || fail "$mode: a frame took $gap s"
  # The submission itself must have waited for the silent and dripping servers (the title's
  # table fetch at start-up waits too, and is not the one this test is about).
  if [ $mode != garbage ]; then
    python3 - <<'PY' || fail "$mode: the submission did not wait for the server"
import json, sys
gaps = json.load(open("result.json"))["longGaps"]
lines = [json.loads(l) for l in open("trace.jsonl")]
sent = [i for i, l in enumerate(lines) if any(e.get("event") == "scoreSubmitted" for e in l.get("events", []))]
sys.exit(0 if sent and any(abs(f - sent[0]) <= 1 and g > 3 for f, g in gaps) else 1)
PY
  fi
  cd ..
done
