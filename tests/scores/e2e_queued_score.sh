#!/usr/bin/env bash
# A score entered while the score server is down is kept and sent when the game is started
# again with the server back: it then appears on the Arcade table exactly once. The real game
# and the real server; the first run headless, the second in a real window.
. "$ZENTARA_TESTS/lib.sh"
: "${ZENTARA_SCORED:?}"
faults="$ZENTARA_TESTS/../faults"
. "$faults/e2e_helpers.sh"
. "$ZENTARA_TESTS/../../server/deploy/loopback-servers.sh"
trap 'stop_fake_server; stop_loopback_servers' EXIT

frames=$(python3 "$faults/submission_session.py" "$PWD/game.txt" 2>plan.log) || { cat plan.log; fail "planning the game"; }
visit_at=$(with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 \
  python3 "$faults/scores_session.py" "$PWD/visit.txt" 2>>plan.log | tail -n 1) || { cat plan.log; fail "planning the visit"; }
rm -rf Data

password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
export ZENTARA_SCORE_PASSWORD=$password

# 1. The server is down during the name entry: its address refuses connections.
start_fake_server closed
export ZENTARA_SCORE_SERVER=127.0.0.1:$fake_port
run_headless --frames "$frames" --seed 9 --input-script game.txt --trace down.jsonl >down.log 2>&1 ||
  fail "first run: exit code $? (see $(pwd)/down.log)"
score=$(python3 - <<'PY'
import json
for line in open("down.jsonl"):
    for e in json.loads(line).get("events", []):
        if e.get("event") == "scoreSubmitted" and e.get("name") == "Zed":
            print(e["score"])
PY
)
[ -n "$score" ] || fail "no submission in the first run"
[ -f Data/ScoreQueue.txt ] || fail "the unsent score was not kept"
[ "$(grep -c "^ZTarcade7 $score Zed\$" Data/ScoreQueue.txt)" = 1 ] || fail "queue file: $(cat Data/ScoreQueue.txt)"
! grep -q "$password" Data/ScoreQueue.txt || fail "the password reached the queue file"

stop_fake_server

# 2. The server is back; the game is started again and the Arcade table looked at.
start_scored "$PWD" "$ZENTARA_SCORED" --rate-limit 0 --access-log off || fail "the score server did not start"
export ZENTARA_SCORE_SERVER=127.0.0.1:$server_port
run_windowed --frames $((visit_at + 120)) --seed 5 --input-script visit.txt --trace back.jsonl >back.log 2>&1 ||
  fail "second run: exit code $? (see $(pwd)/back.log)"
[ ! -e Data/ScoreQueue.txt ] || fail "still waiting after the server came back: $(cat Data/ScoreQueue.txt)"

# 3. Once more: nothing is sent twice.
run_headless --frames 60 --seed 5 --trace again.jsonl >again.log 2>&1 || fail "third run: exit code $?"

python3 - "$score" "$server_port" <<'PY'
import json, sys, urllib.request
score, port = sys.argv[1], sys.argv[2]
want = ["Zed ", " " * 9 + score]
shown = [json.loads(l).get("scoreRows") for l in open("back.jsonl")]
shown = [r for r in shown if r]
if not shown or shown[-1].count(want) != 1:
    print("FAIL: the Arcade table shows %r, wanted %r once" % (shown[-1] if shown else None, want))
    sys.exit(1)
table = urllib.request.urlopen("http://127.0.0.1:%s/members/orvane/ZTarcade7.php" % port).read().decode()
if table.count("[Zed][%s]" % score) != 1:
    print("FAIL: the server holds %r" % table)
    sys.exit(1)
print("ok: %s sent once after the server came back and shown on the Arcade table" % score)
PY
