#!/usr/bin/env bash
# The attacks of bench/server/attack.py against one or more zentara-scored builds, each
# scenario run against every build in turn (so drift in the machine's load falls on all):
#   bench/server/attack.sh [--seconds N] SCORED [SCORED...]
# ONLY=text runs only the scenarios whose title holds it.
# Needs python3; the fd-limit runs need prlimit (util-linux). Default options, as deployed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
secs=30
if [ "${1:-}" = "--seconds" ]; then secs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: attack.sh [--seconds N] SCORED [SCORED...]" >&2; exit 2; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
password=attack-$RANDOM$RANDOM
printf '%s\n' "$password" >"$work/password"

# start SCORED [prlimit-nofile] [options...]: sets pid and port
start() {
  local scored=$1 nofile=$2
  shift 2
  rm -f "$work"/scores.db*
  local run=("$scored")
  [ -n "$nofile" ] && run=(prlimit --nofile="$nofile" "$scored")
  "${run[@]}" --listen 127.0.0.1:0 --db "$work/scores.db" --password-file "$work/password" \
    --access-log off "$@" >"$work/listen" 2>"$work/err" &
  pid=$!
  for _ in $(seq 100); do
    read -r _ address 2>/dev/null <"$work/listen" && [ -n "${address:-}" ] && break
    sleep 0.05
  done
  port=${address##*:}
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=; }

scenario() {  # scenario TITLE NOFILE SERVER-OPTIONS -- ATTACK-ARGS
  local title=$1 nofile=$2
  shift 2
  case "$title" in *"${ONLY:-}"*) ;; *) return ;; esac
  local opts=()
  while [ "$1" != "--" ]; do opts+=("$1"); shift; done
  shift
  for scored in "${builds[@]}"; do
    echo "== $title: $scored"
    start "$scored" "$nofile" "${opts[@]}"
    python3 "$here/attack.py" "$@" "$port" --pid "$pid" --password "$password"
    stop
  done
}

builds=("$@")
scenario "1,100 slow connections from 20 addresses, player elsewhere" "" -- \
  slow --conns 1100 --addrs 20 --seconds "$secs"
scenario "500 slow connections from the player's own address" "" -- \
  slow --conns 500 --addrs 1 --probe-from 127.0.0.2 --seconds "$secs"
scenario "open-file limit 1024, 1,100 idle connections" "1024:1024" -- idle --conns 1100 --seconds 5
scenario "open-file limit 256, 400 idle connections" "256:256" -- idle --conns 400 --seconds 5
scenario "100,400 submissions without the password from 25,100 addresses" "" -- flood
