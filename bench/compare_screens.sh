#!/usr/bin/env bash
# Compares the heavy scenes' screenshots of two benchmark runs (a renderer change must not change
# the look):  bench/compare_screens.sh BEFORE_DIR AFTER_DIR [LIMIT]
# The directories are bench-results/screens of two runs of bench/run.sh with the same options
# (a --quick run records fewer frames, so its last frames differ; copy the first directory away
# before the second run). Prints the mean difference per scene in 1/255 steps; fails when any
# reaches LIMIT (default 2).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
before=$1 after=$2 limit=${3:-2}
tool=${ZENTARA_BENCH_BUILD:-$here/../build-bench}/zentara_bench_render
status=0
for a in "$before"/*-game.bmp; do
  b="$after/$(basename "$a")"
  [ -f "$b" ] || { echo "$(basename "$a"): missing in $after"; status=1; continue; }
  d=$("$tool" --compare "$a" "$b")
  echo "$(basename "$a" -game.bmp) $d /255"
  python3 -c "import sys; sys.exit(0 if float('$d') < float('$limit') else 1)" || status=1
done
exit $status
