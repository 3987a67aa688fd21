#!/usr/bin/env bash
# The score submission after a game against a score server that never answers it, answers a byte
# at a time, or answers garbage: the name entry returns to the menus at once, the submission
# reaches the server, the program runs on and writes a valid settings file, and no frame waits for
# the server. Headless: the frames are unpaced.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"

frames=$(python3 "$FAULTS_DIR/submission_session.py" "$PWD/game.txt" 2> plan.log) || { cat plan.log; fail "planning the game"; }
# Unpaced frames after the submission: more trace than a pipe holds, so that holding the trace
# (timed_run.py --hold-after) stops the game until the submission has reached the server.
frames=$((frames + 3000))
trap stop_fake_server EXIT
for mode in silent drip garbage; do
  mkdir -p "$mode" && cd "$mode"
  # Table fetches are answered at once: the submission is not left waiting behind one.
  start_fake_server "$mode" --only-submissions
  ZENTARA_SCORE_SERVER=127.0.0.1:$fake_port ZENTARA_SCORE_PASSWORD=pw123456 \
    python3 "$FAULTS_DIR/timed_run.py" result.json 150 --hold-after scoreSubmitted requests.log "&name=Zed&score=" \
    "$ZENTARA_BIN" --headless --frames "$frames" --seed 9 --input-script ../game.txt
  stop_fake_server
  expect_clean_run result.json "$frames" "$mode"
  expect_valid_settings
  trace_has_event scoreSubmitted || fail "$mode: no submission"
  [ "$(requests_logged '^GET /members/orvane/ZTarcade7\.php\?password=pw123456&name=Zed&score=[0-9]+ HTTP/1\.0$')" = 1 ] ||
    fail "$mode: the submission did not reach the server once: $(cat requests.log)"
  # Sent but not answered: the server may have stored it, so it is not kept to go again.
  [ ! -e Data/ScoreQueue.txt ] || fail "$mode: queued to go again: $(cat Data/ScoreQueue.txt)"
  [ "$(json_field "$(last_trace trace.jsonl)" screen)" = title ] || fail "$mode: not back on the title"
  gap=$(result_field result.json maxRunningGap)
  echo "$mode: longest frame after the launch $gap s; frames over 1 s: $(result_field result.json longGaps)"
  python3 -c "import sys; sys.exit(0 if $gap < $FRAME_LIMIT else 1)" || fail "$mode: a frame took $gap s"
  cd ..
done
