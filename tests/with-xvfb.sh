#!/usr/bin/env bash
# Runs a command on a private X server (a 1280x1024 screen) and passes on its exit code:
#   tests/with-xvfb.sh COMMAND [ARGS...]
# Xvfb picks a free display itself (-displayfd) and holds it from then on, so tests run side by
# side never share one; guessing a free number first, as `xvfb-run -a` does, races with them.
# Like xvfb-run, it listens on no TCP port and admits only clients with its cookie.
set -u
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap stop_xvfb EXIT
# Stopped by a signal: still through stop_xvfb, with the status a shell gives for it.
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads its cookies without regard to the display number, which it has not chosen
# yet; the clients' entry is written once it has.
export XAUTHORITY=$scratch/Xauthority
cookie=$(mcookie)
: >"$XAUTHORITY"
xauth -q add :0 . "$cookie" 2>>"$scratch/xvfb.log"

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
  3>"$scratch/display" 2>>"$scratch/xvfb.log" &
xvfb_pid=$!
# Written once the server accepts clients; end of file if it failed to start.
display=
read -r -t 60 display <"$scratch/display"
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
xauth -q add ":$display" . "$cookie" 2>>"$scratch/xvfb.log"

DISPLAY=:$display "$@"
