#!/usr/bin/env bash
# Builds what is needed and plays. World score tables use a local score server on this
# machine unless ZENTARA_SCORE_SERVER points elsewhere.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target zentara assets zentara-scored
if [ -x server/run-local.sh ]; then
  exec server/run-local.sh build/zentara "$@"
fi
exec build/zentara "$@"
