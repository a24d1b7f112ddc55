# Sourced: makes sure DISPLAY names a working X server. Without one, starts
# Xvfb on a free display number; "vantrel_start_xvfb wm" also starts a light
# window manager on it, as on a desktop: without one, Wine's X11 driver waits
# about 2 s for an answer each time it hides a window. The benchmarks and the
# demo run with it. The tests run without it: with windows shown and hidden at
# full speed, a long-running test process of Wine 8 now and then stops seeing a
# message box that another process has put up (a new process sees it, and the
# box works). vantrel_stop_xvfb stops both, by PID.
vantrel_start_xvfb() {
  local wm=${1:-}
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VANTREL_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        [ "$wm" = wm ] && vantrel_start_wm
        return 0
      fi
      kill -0 "$VANTREL_XVFB_PID" 2>/dev/null || break
      sleep 0.2
    done
    kill "$VANTREL_XVFB_PID" 2>/dev/null || true
  done
  echo "cannot start Xvfb" >&2
  return 1
}
vantrel_start_wm() {
  command -v openbox >/dev/null 2>&1 || return 0
  openbox --sm-disable --config-file "$(dirname "${BASH_SOURCE[0]}")/openbox-rc.xml" >/dev/null 2>&1 &
  VANTREL_WM_PID=$!
  # Ready once it has taken the screen's supporting-WM property.
  local i
  for i in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
}
vantrel_stop_xvfb() {
  if [ -n "${VANTREL_WM_PID:-}" ]; then
    kill "$VANTREL_WM_PID" 2>/dev/null || true
    wait "$VANTREL_WM_PID" 2>/dev/null || true
  fi
  if [ -n "${VANTREL_XVFB_PID:-}" ]; then
    kill "$VANTREL_XVFB_PID" 2>/dev/null || true
    wait "$VANTREL_XVFB_PID" 2>/dev/null || true
  fi
}
