#!/usr/bin/env bash
# Builds the Debian packages (source and binaries, without their unit tests: the test command has
# run those) and checks them: lintian finds no error or warning, and the game unpacked from its
# package into a scratch folder runs, keeps its settings in the player's folder and exits cleanly.
#
#   tests/packaging/debs.sh [OUTPUT_DIR]     (default build-deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-deb}

. tests/require-tools.sh
require_tools "Debian package tests" 0 dpkg-buildpackage dh lintian
fail() { echo "FAIL: $*" >&2; exit 1; }

start=$(date +%s)
DEB_BUILD_OPTIONS=nocheck scripts/build-packages.sh "$out" > /dev/null
echo "packages built in $(( $(date +%s) - start )) s"

# Info tags are shown, errors and warnings fail.
lintian --fail-on error,warning --display-info "$out"/zentara_*.changes > "$out/lintian.txt" 2>&1 \
  || { cat "$out/lintian.txt"; fail "lintian"; }
echo "lintian: $(grep -c '^[EW]:' "$out/lintian.txt" || true) errors and warnings, $(grep -c '^I:' "$out/lintian.txt" || true) infos"

scratch=$out/unpacked
rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/home" "$scratch/start"
dpkg-deb -x "$(echo "$out"/zentara_*.deb)" "$scratch/root"
(cd "$scratch/start" && HOME=$PWD/../home "$PWD/../root/usr/games/zentara" --headless --frames 30 --trace trace.jsonl) \
  || fail "the packaged game did not exit cleanly"
[ "$(wc -l < "$scratch/start/trace.jsonl")" = 30 ] || fail "the packaged game did not run its 30 frames"
[ -f "$scratch/home/.local/share/zentara/Data/Settings.ZT" ] || fail "the packaged game kept no settings in the player's folder"
dpkg-deb -c "$(echo "$out"/zentara-scored_*.deb)" > "$scratch/server-files.txt"
grep -q 'lib/systemd/system/zentara-scored.service' "$scratch/server-files.txt" || fail "the server package has no unit"
echo "Debian packages: built, lintian clean, the packaged game runs"
