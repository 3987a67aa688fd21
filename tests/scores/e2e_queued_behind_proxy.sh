#!/usr/bin/env bash
# A score waiting to be sent goes to nginx (server/deploy) while no score server runs behind it:
# nginx answers 502, which proves nothing was stored, so the score stays queued. Once the server
# runs behind nginx, the next start sends it, and the table holds it exactly once. Each run lasts
# until the game has the answer (it is then closed like a window).
. "$ZENTARA_TESTS/lib.sh"
: "${ZENTARA_SCORED:?}"
faults="$ZENTARA_TESTS/../faults"
. "$faults/e2e_helpers.sh"
repo=$(cd "$ZENTARA_TESTS/../.." && pwd)
if ! command -v nginx >/dev/null || ! command -v curl >/dev/null; then
  [ -z "${CI:-}" ] || fail "no nginx or curl"
  echo "no nginx or curl: skipped"
  exit 77
fi
. "$repo/server/deploy/loopback-servers.sh"
trap 'stop_fake_server; stop_loopback_servers' EXIT

# nginx's workers may run as another user: its folder is one of its own.
work=$(mktemp -d)
loopback_work=$work
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" >"$work/password"
table=/members/orvane/ZTarcade7.php

# No server behind nginx: the port it passes requests to refuses them.
start_fake_server closed
upstream=$fake_port
proxy_conf() { "$repo/server/deploy/local-nginx.sh" "$work" "$1" "$upstream" 1; }
start_nginx "$work" "$table" proxy_conf || fail "nginx did not start: $(cat "$work/nginx.start" "$work/nginx.err" 2>/dev/null)"
export ZENTARA_SCORE_SERVER=127.0.0.1:$nginx_port ZENTARA_SCORE_PASSWORD=$password

mkdir -p Data
echo "ZTarcade7 4321 Queued" >Data/ScoreQueue.txt

# run_until_delivered LABEL: the game in a real window until the queued score's answer is in.
run_until_delivered() {
  timed_windowed "$1.json" 120 --close-after scoreDelivery "$ZENTARA_BIN" --frames 7200 --seed 5 >"$1.out" 2>&1 ||
    fail "$1: $(cat "$1.out")"
  cp trace.jsonl "$1.jsonl"
  [ "$(result_field "$1.json" closed)" = True ] || fail "$1: no answer came (see $(pwd)/$1.jsonl)"
  [ "$(result_field "$1.json" exit)" = 0 ] || fail "$1: exit code $(result_field "$1.json" exit) (see $(pwd)/game.log)"
  python3 - "$1.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    for e in json.loads(line).get("events", []):
        if e.get("event") == "scoreDelivery":
            print(e["delivery"], json.dumps(e["queued"]), e["name"], e["score"])
PY
}

# 1. nginx answers for the missing server.
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$nginx_port$table?password=x&name=y&score=1")" = 502 ] ||
  fail "nginx without its server does not answer 502"
delivered=$(run_until_delivered down)
[ "$delivered" = "notStored true Queued 4321" ] || fail "without the server: $delivered"
[ "$(cat Data/ScoreQueue.txt 2>/dev/null | grep -c '^ZTarcade7 4321 Queued$')" = 1 ] ||
  fail "the score is no longer queued: $(cat Data/ScoreQueue.txt 2>/dev/null)"
stop_fake_server

# 2. The server starts behind nginx.
start_scored "$work" "$ZENTARA_SCORED" --trusted-proxy 127.0.0.1 --rate-limit 0 --access-log "$work/access.log" ||
  fail "the score server did not start"
upstream=$server_port
proxy_conf "$nginx_port" >"$work/nginx.conf"
kill -HUP "$nginx_pid"
for _ in $(seq 400); do
  [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$nginx_port$table")" = 200 ] && break
  sleep 0.05
done
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$nginx_port$table")" = 200 ] ||
  fail "nginx never reached the server: $(cat "$work/nginx.err")"
delivered=$(run_until_delivered back)
[ "$delivered" = "answered false Queued 4321" ] || fail "with the server: $delivered"
[ ! -e Data/ScoreQueue.txt ] || fail "still queued: $(cat Data/ScoreQueue.txt)"

held=$(curl -s "http://127.0.0.1:$server_port$table")
[ "$(grep -o '\[Queued\]\[4321\]' <<<"$held" | wc -l)" = 1 ] || fail "the server holds: $held"
[ "$(grep -c ' GET ZTarcade7 submit 200 ' "$work/access.log")" = 1 ] || fail "submissions stored: $(cat "$work/access.log")"
echo "ok: the score stayed queued through nginx's 502 and arrived once the server was up"
