# Shared by the whole-application checks: a private X server, the real
# workbench on it, its window, screenshots, and a graceful close. Sourced,
# not run (the test runner runs only the *.sh files beside it).
#
# The caller sets: work (a scratch folder) and bin (the workbench binary).
# Everything started here is stopped by workbench_cleanup, which the caller
# puts in its EXIT trap.

xvfb_pid=""
app_pid=""

# The window titles searched for are Russian: xdotool matches them only in a
# UTF-8 locale, which a fresh user's login (no LANG at all) does not have.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

say() { echo "${0##*/}: $*" >&2; }
fail() { say "FAIL: $*"; exit 1; }

# Starts Xvfb on the first free display and exports DISPLAY. XVFB_SCREEN
# gives another screen size (a high-dpi check needs a larger one).
start_xvfb() {
  local fd_file="$work/display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$fd_file" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n
  for n in $(seq 1 100); do
    [ -s "$fd_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$fd_file" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n1 "$fd_file")"
  for n in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the X server on $DISPLAY does not answer"
}

# Starts the workbench and waits for its main window; sets app_pid and
# window_id.
window_id=""
start_workbench() {
  QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$bin" >"$work/app.log" 2>&1 &
  app_pid=$!
  local id=""
  for _ in $(seq 1 200); do
    kill -0 "$app_pid" 2>/dev/null || fail "the workbench ended at start: $(cat "$work/app.log")"
    id=$(xdotool search --onlyvisible --name '^ColorList' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no workbench window appeared"
  window_id=$id
  # Let the first paint finish before anyone looks at it.
  sleep 0.5
}

# Window geometry as WX WY WW WH (root coordinates).
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

screenshot() { # window-id file
  # ImageMagick's scratch files go to the test's own folder.
  MAGICK_TEMPORARY_PATH=$work TMPDIR=$work import -window "$1" -depth 8 "$2" || fail "could not take a screenshot"
}

# Asks the window to close as a window manager would (WM_DELETE_WINDOW);
# there is no window manager on this server to do it.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# Waits for the workbench to end after its window was closed; fails when it
# does not, or when it ends with an error.
wait_for_exit() {
  for _ in $(seq 1 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      local status=0
      wait "$app_pid" || status=$?
      app_pid=""
      [ "$status" -eq 0 ] || fail "the workbench ended with status $status: $(cat "$work/app.log")"
      return 0
    fi
    sleep 0.1
  done
  fail "the workbench did not end after its window was closed"
}

# Opens the style drop-down and moves one entry down.
next_style() { # window-id
  local wx wy ww wh
  read -r wx wy ww wh < <(window_geometry "$1")
  xdotool mousemove $((wx + ww / 2)) $((wy + 10)) click 1
  sleep 0.4
  xdotool key Down Return
  sleep 0.5
}

workbench_cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
