# Shared start of the whole-application checks: the repository as the
# working folder, the build folder, and one way to say what failed. Sourced,
# not run (the test runner runs only the *.sh files beside it).
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
build=${BUILD_DIR:-build}
say() { echo "${0##*/}: $*" >&2; }
fail() { say "FAIL: $*"; exit 1; }
require_workbench() { [ -x "$build/colorlist-workbench" ] || fail "$build/colorlist-workbench not built"; }
