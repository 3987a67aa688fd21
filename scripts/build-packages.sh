#!/usr/bin/env bash
# Builds the Debian packages zentara and zentara-scored with dpkg-buildpackage:
#
#   scripts/build-packages.sh [OUTPUT_DIR]      (default build-deb; the tests skip the unit tests)
#
# The build runs on a copy of the source tree in OUTPUT_DIR/zentara, so the tree stays clean, and
# through ccache when it is installed (the copy keeps its path, so a second build reuses the first).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
copy=$out/zentara

rm -rf "$copy" "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo "$out"/*.tar.* "$out"/*.dsc
mkdir -p "$copy"
tar -c --exclude-vcs --exclude='./build*' --exclude='./Data' --exclude='./debian/build' . | tar -x -C "$copy"

if [ -d /usr/lib/ccache ]; then
  PATH=/usr/lib/ccache:$PATH
  # debhelper gives the build a HOME of its own; the cache stays where it is.
  CCACHE_DIR=$(ccache --get-config cache_dir)
  export CCACHE_DIR
fi
options=${DEB_BUILD_OPTIONS:-}
case " $options " in *" parallel="*) ;; *) options="$options parallel=$(nproc 2>/dev/null || echo 2)" ;; esac
(cd "$copy" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -us -uc) > "$out/build.log" 2>&1 \
  || { tail -n 60 "$out/build.log"; echo "dpkg-buildpackage failed (log: $out/build.log)" >&2; exit 1; }
ls "$out"/*.deb
