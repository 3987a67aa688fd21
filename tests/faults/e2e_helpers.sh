# Helpers of the fault scripts (tests/e2e/faults_*.sh), sourced after tests/e2e/lib.sh.
FAULTS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# A real window on a private X server; the trace is timed frame by frame (see timed_run.py):
# timed_windowed RESULT.json TIMEOUT_SECONDS GAME [game options...]
timed_windowed() {
  local result=$1 limit=$2
  shift 2
  with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 \
    python3 "$FAULTS_DIR/timed_run.py" "$result" "$limit" "$@"
}

# The longest a frame may take (after the launch, up to the program's end) while the score
# server is slow or away: far below the 5 s an exchange may take, with room for a loaded machine.
FRAME_LIMIT=2.0

# result_field RESULT.json NAME
result_field() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"; }

# expect_clean_run RESULT.json FRAMES LABEL: exit code 0, not killed, every frame presented.
expect_clean_run() {
  local r=$1 frames=$2 label=$3
  [ "$(result_field "$r" killed)" = False ] || fail "$label: hung, killed after $(result_field "$r" elapsed) s"
  [ "$(result_field "$r" exit)" = 0 ] || fail "$label: exit code $(result_field "$r" exit) (see $(pwd)/game.log)"
  [ "$(result_field "$r" frames)" = "$frames" ] || fail "$label: $(result_field "$r" frames) of $frames frames"
}

# expect_valid_settings [FILE]
expect_valid_settings() {
  local f=${1:-Data/Settings.ZT}
  [ -f "$f" ] || fail "no settings file written ($f)"
  python3 "$FAULTS_DIR/check_settings.py" "$f" || fail "$(pwd)/$f is not a valid settings file"
}

# trace_has_event EVENT [FIELD VALUE]: some frame of trace.jsonl carries that event.
trace_has_event() {
  python3 - "$@" <<'PY'
import json, sys
name = sys.argv[1]
want = dict(zip(sys.argv[2::2], sys.argv[3::2]))
for line in open("trace.jsonl"):
    for e in json.loads(line).get("events", []):
        if e.get("event") == name and all(str(e.get(k)) == v for k, v in want.items()):
            sys.exit(0)
sys.exit(1)
PY
}

# Runs the game against misbehaving score servers, one MODE after another (see
# fake_score_server.py; "closed" is a port nobody listens on): it must start, show the world table
# on the scores menu, run on and write a valid settings file; no frame waits for the network (a
# whole exchange may take 5 s; a frame must stay far below that).
score_server_faults() {
  local limit=$FRAME_LIMIT frames=300 mode port gap
  # Where "Scores" and "Arcade" are, from a run without a server.
  with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 \
    python3 "$FAULTS_DIR/scores_session.py" "$PWD/visit.txt" > plan.log 2>&1 || { cat plan.log; fail "planning the visit"; }
  server_pid=
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
  for mode in "$@"; do
    mkdir -p "$mode" && cd "$mode"
    if [ "$mode" = closed ]; then
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    else
      python3 "$FAULTS_DIR/fake_score_server.py" "$mode" port.txt & server_pid=$!
      for _ in $(seq 50); do [ -f port.txt ] && break; sleep 0.1; done
      port=$(cat port.txt)
    fi
    ZENTARA_SCORE_SERVER=127.0.0.1:$port timed_windowed result.json 90 "$ZENTARA_BIN" --frames $frames --seed 5 \
      --input-script ../visit.txt
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    server_pid=
    expect_clean_run result.json $frames "$mode"
    expect_valid_settings
    gap=$(result_field result.json maxRunningGap)
    echo "$mode: longest frame after the launch $gap s, run $(result_field result.json elapsed) s"
    python3 -c "import sys; sys.exit(0 if $gap < $limit else 1)" || fail "$mode: a frame took $gap s"
    python3 "$FAULTS_DIR/check_score_rows.py" "$mode" || fail "$mode: table checks"
    cd ..
  done
}
