#!/usr/bin/env bash
# Runs the tests of one x64 build tree: scripts/ctest.sh BUILD_DIR [ctest arguments]
# Starts Xvfb when there is no display and the tree's Wine server; stops both at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb
vantrel_start_wine "$build/wineprefix"
cd "$build"
ctest --output-on-failure "$@"
