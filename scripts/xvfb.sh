# Sourced: makes sure DISPLAY names a working X server. Without one, starts
# Xvfb on a free display number; vantrel_stop_xvfb stops it again, by PID.
# No window manager is needed: the programs run inside Wine's virtual desktop
# (scripts/wineprefix.sh), which manages its own windows.
vantrel_start_xvfb() {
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
vantrel_stop_xvfb() {
  if [ -n "${VANTREL_XVFB_PID:-}" ]; then
    kill "$VANTREL_XVFB_PID" 2>/dev/null || true
    wait "$VANTREL_XVFB_PID" 2>/dev/null || true
  fi
}
