# Shared by the install tests. Source it: . "$(dirname "$0")/lib.sh"
set -euo pipefail
: "${ZENTARA_BUILD:?}" "${ZENTARA_TEST_DIR:?}"
rm -rf "$ZENTARA_TEST_DIR"
mkdir -p "$ZENTARA_TEST_DIR"
cd "$ZENTARA_TEST_DIR"
unset ZENTARA_SCORE_SERVER ZENTARA_SCORE_PASSWORD XDG_DATA_HOME || true

fail() { echo "FAIL: $*" >&2; exit 1; }

# install_into DIR [cmake --install options...]: the build installed under DIR, quietly.
install_into() {
  local dir=$1
  shift
  cmake --install "$ZENTARA_BUILD" --prefix "$dir" "$@" > install.log || { cat install.log; fail "cmake --install"; }
}

# A real window on a private X server: windowed PROGRAM [options...]
windowed() {
  "$(dirname "${BASH_SOURCE[0]}")/../with-xvfb.sh" env LIBGL_ALWAYS_SOFTWARE=1 "$@"
}
