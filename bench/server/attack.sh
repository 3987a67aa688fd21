#!/usr/bin/env bash
# The attacks of bench/server/attack.py against one or more zentara-scored builds, each
# scenario run against every build in turn (so drift in the machine's load falls on all):
#   bench/server/attack.sh [--seconds N] SCORED [SCORED...]
# ONLY=text runs only the scenarios whose title holds it.
# Needs python3; the fd-limit runs need prlimit (util-linux). Default options, as deployed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../server/deploy/loopback-servers.sh"
secs=30
if [ "${1:-}" = "--seconds" ]; then secs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: attack.sh [--seconds N] SCORED [SCORED...]" >&2; exit 2; }
work=$(mktemp -d)
loopback_work=$work
password=attack-$RANDOM$RANDOM
printf '%s\n' "$password" >"$work/password"

# start SCORED [prlimit-nofile] [options...]: on an empty database; sets server_pid and server_port
start() {
  local scored=$1 nofile=$2
  shift 2
  rm -f "$work"/scores.db*
  local run=("$scored")
  if [ -n "$nofile" ]; then run=(prlimit --nofile="$nofile" "$scored"); fi
  start_scored "$work" "${run[@]}" --access-log off "$@" || exit 1
}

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
    python3 "$here/attack.py" "$@" "$server_port" --pid "$server_pid" --password "$password"
    stop_scored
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
