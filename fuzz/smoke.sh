#!/usr/bin/env bash
# Builds every fuzzer with clang and runs each for a few seconds (default 3; first argument to
# change it). Fails on any finding.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seconds=${1:-3}
for target in $("$here/run.sh" --list); do
  log=$(mktemp)
  if ! "$here/run.sh" "$target" "$seconds" > "$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "fuzz smoke: $target failed" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz smoke: $target ok, ${runs:-?} runs in ${seconds}s"
  rm -f "$log"
done
