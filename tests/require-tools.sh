# Sourced by the test scripts that need tools beyond the build's.
#   require_tools WHAT SKIP_STATUS TOOL...
# Returns when every TOOL is installed. Otherwise WHAT is skipped (exit SKIP_STATUS) on a
# developer's machine, but fails (exit 1) when CI is set: there the test command installs every
# tool, so a missing one is a broken set-up, and a skip would let the run pass untested.
require_tools() {
  local what=$1 skip=$2 tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [ -n "${CI:-}" ]; then
      echo "FAILED: $what: $tool is not installed, and on CI nothing is skipped (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
    echo "SKIPPED: $what ($tool is not installed; scripts/install-deps.sh installs it)"
    exit "$skip"
  done
}
