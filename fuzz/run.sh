#!/usr/bin/env bash
# Runs one fuzzer for a bounded time:  fuzz/run.sh <target> <seconds> [libFuzzer options...]
#   targets: settings wave server_request server_store (fuzz/run.sh --list prints them)
# Builds with clang into $ZENTARA_FUZZ_BUILD (default: build-fuzz in the repository). New inputs
# go to <build>/corpus/<target>, findings to <build>/artifacts/<target>/; the seeds in
# fuzz/corpus/<target> are read, never written (binary seeds are kept as hex dumps, *.hex).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${ZENTARA_FUZZ_BUILD:-$repo/build-fuzz}

targets() { sed -n 's/^ *zentara_fuzzer(\([a-z_]*\) .*/\1/p' "$here/CMakeLists.txt"; }

if [ "${1:-}" = "--list" ]; then targets; exit 0; fi
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh <target> <seconds> [libFuzzer options...]   (fuzz/run.sh --list)" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" -j"${ZENTARA_FUZZ_JOBS:-2}" --target "fuzz_$target" > "$build/build-$target.log" 2>&1 ||
  { cat "$build/build-$target.log" >&2; exit 1; }

corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
seeds=()
if [ -d "$here/corpus/$target" ]; then
  seeds=("$here/corpus/$target")
  for hex in "$here/corpus/$target"/*.hex; do
    [ -f "$hex" ] || continue
    mkdir -p "$build/seeds/$target"
    python3 -c 'import sys; open(sys.argv[2], "wb").write(bytes.fromhex(open(sys.argv[1]).read()))' \
      "$hex" "$build/seeds/$target/$(basename "$hex" .hex)"
    seeds=("$build/seeds/$target")
  done
fi
cd "$build"
exec "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "${seeds[@]}"
