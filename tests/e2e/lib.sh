# Shared helpers for end-to-end scripts. Source it: . "$(dirname "$0")/lib.sh"
set -euo pipefail
: "${ZENTARA_BIN:?}" "${ZENTARA_E2E_DIR:?}"
xvfb_wrapper="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/with-xvfb.sh"
rm -rf "$ZENTARA_E2E_DIR"
mkdir -p "$ZENTARA_E2E_DIR"
cd "$ZENTARA_E2E_DIR"
# No score server unless a test sets one up.
unset ZENTARA_SCORE_SERVER ZENTARA_SCORE_PASSWORD || true

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command on a private X server of its own: with_xvfb COMMAND [ARGS...]
with_xvfb() { "$xvfb_wrapper" "$@"; }

# Runs the game in a real window on a private X server: run_windowed [game options...]
run_windowed() {
  with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 "$ZENTARA_BIN" "$@"
}

run_headless() { "$ZENTARA_BIN" --headless "$@"; }

# Number of lines in a file.
line_count() { wc -l < "$1" | tr -d ' '; }

# Last trace line as JSON text: last_trace trace.jsonl
last_trace() { tail -n 1 "$1"; }

# Value of a top-level field in a JSON line (numbers and strings): json_field "$line" score
json_field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1]).get(sys.argv[2]); print("" if v is None else v)' "$1" "$2"; }
