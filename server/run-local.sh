#!/usr/bin/env bash
# Runs the game with world score tables served from this machine.
#
#   server/run-local.sh GAME [ARGS...]
#
# Starts zentara-scored on a free loopback port (database and a random
# password kept owner-only under ${XDG_DATA_HOME:-$HOME/.local/share}/zentara),
# points the game at it, and stops it when the game ends. With
# ZENTARA_SCORE_SERVER already set, the game is simply run as given.
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 GAME [ARGS...]" >&2
  exit 2
fi

if [ -n "${ZENTARA_SCORE_SERVER:-}" ]; then
  exec "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scored=${ZENTARA_SCORED:-}
if [ -z "$scored" ]; then
  game_dir=$(dirname "$1")
  for candidate in "$game_dir/zentara-scored" "$here/zentara-scored" \
                   "$here/../build/zentara-scored" "$here/../build/server/zentara-scored" \
                   "$here/../build-server/zentara-scored" "$(command -v zentara-scored || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      scored=$candidate
      break
    fi
  done
fi
if [ -z "$scored" ] || [ ! -x "$scored" ]; then
  # No server to start: the game runs without world tables.
  echo "run-local: zentara-scored not found (set ZENTARA_SCORED); playing offline" >&2
  exec "$@"
fi

umask 077
data=${XDG_DATA_HOME:-$HOME/.local/share}/zentara
mkdir -p "$data" && chmod 700 "$data"
pwfile=$data/score-password
if [ ! -s "$pwfile" ]; then
  tr -dc 'A-Za-z0-9' </dev/urandom | head -c 32 >"$pwfile.new" && mv "$pwfile.new" "$pwfile"
fi
chmod 600 "$pwfile"

rundir=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
  fi
  rm -rf "$rundir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$scored" --listen 127.0.0.1:0 --db "$data/scores.db" --password-file "$pwfile" \
  >"$rundir/listen" 2>>"$data/scored.log" </dev/null &
server_pid=$!

port=
for _ in $(seq 100); do
  if read -r word address <"$rundir/listen" 2>/dev/null && [ "$word" = listening ]; then
    port=${address##*:}
    break
  fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done

if [ -n "$port" ]; then
  export ZENTARA_SCORE_SERVER=127.0.0.1:$port
  ZENTARA_SCORE_PASSWORD=$(cat "$pwfile")
  export ZENTARA_SCORE_PASSWORD
  echo "run-local: world tables on the web at http://127.0.0.1:$port/" >&2
else
  echo "run-local: the score server did not start (see $data/scored.log); playing offline" >&2
fi

"$@"
status=$?
exit $status
