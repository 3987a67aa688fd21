#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# unit tests, the score server tests, end-to-end runs under Xvfb, a sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer) of the unit tests, and a short fuzzing smoke run.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZENTARA_SANITIZE=ON -DZENTARA_WITH_ASSETS=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" -L unit)

if [ -x fuzz/smoke.sh ]; then
  fuzz/smoke.sh
fi
echo "All tests passed."
