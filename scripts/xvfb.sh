# Sourced: makes sure DISPLAY names a working X server. Without one, starts
# Xvfb on a free display number; vantrel_stop_xvfb stops every Xvfb started
# here again, by PID. vantrel_add_xvfb starts one more (a test lane's own) and
# leaves its name in VANTREL_XVFB_DISPLAY.
# No window manager is needed: the programs run inside Wine's virtual desktop
# (scripts/wineprefix.sh), which manages its own windows.
VANTREL_XVFB_PIDS=${VANTREL_XVFB_PIDS:-}
vantrel_add_xvfb() {
  local n pid i
  for n in $(seq 90 160); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        VANTREL_XVFB_PIDS="$VANTREL_XVFB_PIDS $pid"
        VANTREL_XVFB_DISPLAY=":$n"
        return 0
      fi
      # Another run took the number first: try the next one.
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "cannot start Xvfb" >&2
  return 1
}
vantrel_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  vantrel_add_xvfb || return 1
  export DISPLAY="$VANTREL_XVFB_DISPLAY"
}
vantrel_stop_xvfb() {
  local pid
  for pid in $VANTREL_XVFB_PIDS; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  VANTREL_XVFB_PIDS=
}
