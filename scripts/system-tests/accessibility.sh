#!/usr/bin/env bash
# The workbench read by a real assistive-technology client: pyatspi over
# AT-SPI (at-spi2-core) on a private D-Bus session and a private X server.
# The client (accessibility-client.py) checks the main window's role, the
# list's children, names and states, the events of the highlight's moves and
# of scrolling, plain descriptions, and that every control of the row edit
# and style dialogs has a name of its own; it lists every failure it finds.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "accessibility: $bin not built"; exit 1; }
# Debian's python3 has pyatspi; a python3 earlier on the PATH may not.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "accessibility: pyatspi is not installed (python3-pyatspi)"; exit 1; }

# Everything below runs on a session bus of its own, which ends with it;
# the AT-SPI bus and registry it starts on demand end with that bus. The
# AT-SPI bus keeps its sockets in the runtime folder (else in the home
# folder's cache), and the services the session bus starts take the
# environment it was started with: the scratch folder's runtime folder is
# set before.
if [ -z "${COLORLIST_A11Y_WORK:-}" ]; then
  work=$(mktemp -d)
  mkdir -m 700 "$work/runtime"
  exec env COLORLIST_A11Y_WORK="$work" XDG_RUNTIME_DIR="$work/runtime" dbus-run-session -- bash "$0" "$@"
fi
work=$COLORLIST_A11Y_WORK

source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

start_xvfb
# Qt talks to AT-SPI only when a screen reader is known to run; on a bare
# X server nothing says so.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_workbench
status=0
"$python" scripts/system-tests/accessibility-client.py || status=$?

# Closed as a user closes it, also after a failure: killed, the workbench
# would leave its private settings folder behind.
close_window "$window_id"
wait_for_exit
[ "$status" -eq 0 ] || fail "the client found the faults listed above"
echo "accessibility: the workbench reads right to an AT-SPI client"
