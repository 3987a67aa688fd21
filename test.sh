#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# unit tests, the score server tests, end-to-end runs under Xvfb, a sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer) of the unit tests, a short fuzzing smoke run, and
# the Debian packages built and checked with lintian.
# Every stage runs; the command fails at the end if any stage failed.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
failed=()

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTARA_BUILD_TESTS=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs") || failed+=("tests")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZENTARA_SANITIZE=ON -DZENTARA_WITH_ASSETS=OFF -DZENTARA_BUILD_TESTS=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" -L unit) || failed+=("sanitizer tests")

if [ -x fuzz/smoke.sh ]; then
  fuzz/smoke.sh || failed+=("fuzzing smoke run")
fi

tests/packaging/debs.sh || failed+=("Debian packages")

if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
