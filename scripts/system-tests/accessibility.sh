#!/usr/bin/env bash
# The workbench read by a real assistive-technology client: pyatspi over
# AT-SPI (at-spi2-core) on a private D-Bus session and a private X server.
# The client (accessibility-client.py) checks the main window's role, the
# list's children, names and states, the events of the highlight's moves and
# of scrolling, plain descriptions, and that every control of the row edit
# and style dialogs has a name of its own; it lists every failure it finds.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Everything below runs on a session bus of its own, which ends with it;
# the AT-SPI bus and registry it starts on demand end with that bus.
if [ -z "${COLORLIST_PRIVATE_BUS:-}" ]; then
  exec env COLORLIST_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "accessibility: $bin not built"; exit 1; }
# Debian's python3 has pyatspi; a python3 earlier on the PATH may not.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "accessibility: pyatspi is not installed (python3-pyatspi)"; exit 1; }

work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

start_xvfb
# Qt talks to AT-SPI only when a screen reader is known to run; on a bare
# X server nothing says so.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_workbench
"$python" scripts/system-tests/accessibility-client.py || fail "see above"

close_window "$window_id"
wait_for_exit
echo "accessibility: the workbench reads right to an AT-SPI client"
