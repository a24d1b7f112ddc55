# Sourced after xvfb.sh and wineprefix.sh: the test lanes of a build tree.
# A lane is a Wine prefix and an X display of its own, so that ctest runs one
# test program in each lane at the same time: nothing of one lane (registry,
# files, processes, windows, the instance mutex) is seen from another. Lane 0
# is the tree's own prefix on $DISPLAY; lane k is a copy of it,
# BUILD/wineprefix-lane<k>, on an Xvfb of its own.
#
#   vantrel_start_lanes BUILD N   prepares the lanes, keeps their servers up and
#                                 writes BUILD/lanes.json for ctest --resource-spec-file
#   vantrel_stop_lanes            stops the lanes' servers (and nothing else)
#
# wine-run picks the lane that ctest hands a test (CTEST_RESOURCE_GROUP_0_LANES).
VANTREL_LANE_PREFIXES=
vantrel_start_lanes() {
  local build=$1 count=$2 k prefix spec missing=
  vantrel_start_wine "$build/wineprefix"
  VANTREL_LANE_PREFIXES="$build/wineprefix"
  for k in $(seq 1 $((count - 1))); do
    [ -f "$build/wineprefix-lane$k/system.reg" ] || missing="$missing $k"
  done
  if [ -n "$missing" ]; then
    # A copy of the prepared prefix costs a second; wineboot costs half a minute.
    # The registry files are complete once lane 0's server has written them and ended.
    WINEPREFIX="$build/wineprefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$build/wineprefix" wineserver -w
    for k in $missing; do
      rm -rf "$build/wineprefix-lane$k"
      cp -a "$build/wineprefix" "$build/wineprefix-lane$k"
    done
    WINEPREFIX="$build/wineprefix" wineserver -p >/dev/null 2>&1 || true
  fi
  spec='{"id": "0", "slots": 1}'
  for k in $(seq 1 $((count - 1))); do
    prefix="$build/wineprefix-lane$k"
    vantrel_add_xvfb || return 1
    export "VANTREL_LANE${k}_DISPLAY=$VANTREL_XVFB_DISPLAY"
    (DISPLAY="$VANTREL_XVFB_DISPLAY" vantrel_start_wine "$prefix")
    VANTREL_LANE_PREFIXES="$VANTREL_LANE_PREFIXES $prefix"
    spec="$spec, {\"id\": \"$k\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"lanes": [%s]}]}\n' "$spec" >"$build/lanes.json"
}
vantrel_stop_lanes() {
  local prefix
  for prefix in $VANTREL_LANE_PREFIXES; do
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  done
  VANTREL_LANE_PREFIXES=
}
