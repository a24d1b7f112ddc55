#!/usr/bin/env bash
# Runs the tests of one x64 build tree: scripts/ctest.sh BUILD_DIR [ctest arguments]
# The test programs run in lanes (scripts/lanes.sh), one program a lane at a
# time: one lane more than the machine has cores (at most 4), since a test
# program spends part of its time waiting for windows and processes; or
# VANTREL_TEST_LANES.
# Starts Xvfb when there is no display, one more for each further lane, and the
# lanes' Wine servers; stops all of them at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
lanes=${VANTREL_TEST_LANES:-$(( $(nproc) + 1 ))}
[ "$lanes" -gt 4 ] && lanes=4
[ "$lanes" -lt 1 ] && lanes=1
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
. "$root/scripts/lanes.sh"
cleanup() { vantrel_stop_lanes; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb
vantrel_start_lanes "$build" "$lanes"
cd "$build"
ctest --output-on-failure --resource-spec-file "$build/lanes.json" -j "$lanes" "$@"
