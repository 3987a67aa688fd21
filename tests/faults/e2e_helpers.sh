# Helpers of the fault scripts (tests/e2e/faults_*.sh), sourced after tests/e2e/lib.sh.
FAULTS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# A real window on a private X server; the trace is timed frame by frame (see timed_run.py):
# timed_windowed RESULT.json TIMEOUT_SECONDS [timed_run.py options] GAME [game options...]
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

# start_fake_server MODE [--only-submissions]: runs fake_score_server.py here (port.txt,
# requests.log) and sets fake_pid and fake_port; fails when it never tells its port.
fake_pid=
start_fake_server() {
  rm -f port.txt requests.log
  python3 "$FAULTS_DIR/fake_score_server.py" "$1" port.txt "${@:2}" &
  fake_pid=$!
  for _ in $(seq 200); do
    [ -s port.txt ] && break
    kill -0 "$fake_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s port.txt ] || fail "$1: the fake score server never told its port"
  fake_port=$(cat port.txt)
}
stop_fake_server() {
  [ -n "$fake_pid" ] || return 0
  kill "$fake_pid" 2>/dev/null || true
  wait "$fake_pid" 2>/dev/null || true
  fake_pid=
}

# requests_logged EXTENDED_REGEX: how many connections the fake server logged that match.
requests_logged() { grep -cE "$1" requests.log || true; }

# The table fetch of the Arcade table, the one the title asks for at once and the scores menu shows.
ARCADE_FETCH='^GET /members/orvane/ZTarcade7\.php HTTP/1\.0$'

# expect_game_reached_server MODE: the game's table fetch reached the fake server. A closed
# port takes no connection to count: there the fetch must have ended as one the server could not
# answer (a game with no server configured never fetches).
expect_game_reached_server() {
  case $1 in
    closed) trace_has_event scoreTable heading "Worlds Best Blasters" entries 1 ||
              fail "closed: the game never tried the server" ;;
    reset) [ "$(requests_logged '^reset$')" -ge 1 ] || fail "reset: the game never connected" ;;
    *) [ "$(requests_logged "$ARCADE_FETCH")" -ge 1 ] ||
         fail "$1: the table fetch never reached the server: $(head -c 300 requests.log)" ;;
  esac
}

# Runs the game against misbehaving score servers, one MODE after another (see
# fake_score_server.py): it must reach the server, start, show the world table on the scores
# menu, run on and write a valid settings file; no frame waits for the network (a whole exchange
# may take 5 s; a frame must stay far below that).
score_server_faults() {
  local limit=$FRAME_LIMIT frames=300 mode gap
  # Where "Scores" and "Arcade" are, from a run without a server.
  with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 \
    python3 "$FAULTS_DIR/scores_session.py" "$PWD/visit.txt" > plan.log 2>&1 || { cat plan.log; fail "planning the visit"; }
  trap stop_fake_server EXIT
  for mode in "$@"; do
    mkdir -p "$mode" && cd "$mode"
    start_fake_server "$mode"
    ZENTARA_SCORE_SERVER=127.0.0.1:$fake_port timed_windowed result.json 90 "$ZENTARA_BIN" --frames $frames \
      --seed 5 --input-script ../visit.txt
    stop_fake_server
    expect_clean_run result.json $frames "$mode"
    expect_valid_settings
    expect_game_reached_server "$mode"
    gap=$(result_field result.json maxRunningGap)
    echo "$mode: longest frame after the launch $gap s, run $(result_field result.json elapsed) s"
    python3 -c "import sys; sys.exit(0 if $gap < $limit else 1)" || fail "$mode: a frame took $gap s"
    python3 "$FAULTS_DIR/check_score_rows.py" "$mode" || fail "$mode: table checks"
    cd ..
  done
}
